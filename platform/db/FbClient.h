#pragma once

// Internal to the data layer: access to Firebird's object API and the one
// place where its errors become db::Error.

#include "Error.h"

#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// The status object of the calling thread, cleared: each thread keeps one
// for all its calls, as a new one costs an allocation in the client library
// at every call. An error the library reports is copied into its exception,
// so reusing the object loses nothing.
Firebird::IStatus* threadStatus();

// A status for one call sequence.
class Status {
public:
    Status() : wrapper_(threadStatus()) {}
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

Error toError(const Firebird::FbException& e);

// Runs a call sequence against the client library and turns its exception
// into ours.
template <class F>
auto call(F&& f) -> decltype(f(std::declval<Status&>()))
{
    Status status;
    try {
        return f(status);
    } catch (const Firebird::FbException& e) {
        throw toError(e);
    }
}

}  // namespace db::fb
