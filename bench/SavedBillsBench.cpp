// The records: the saved bills browser's data opened on all 200,000 bills
// (its compact store of the rows, then the first bill and its lines as the
// window shows them), and the summary report's query over a year of bills.
//
// The browser's memory is the process's high-water mark during one opening
// on its own: raw first, then ours, each after the other's rows were handed
// back.

#include "BenchSupport.h"
#include "RawFirebird.h"

#include "data/degiskenler.h"
#include "data/u_dm.h"
#include "platform/db/Cp1254.h"
#include "platform/ui/QueryRows.h"
#include "reports/u_r_Adisyon.h"

#include <QDateTime>

#include <malloc.h>

namespace bench {

namespace {

constexpr int kBrowserOpenings = 5;
constexpr int kSummaries = 10;

const char* const kBills = "SELECT * FROM  w_adisyon";
const char* const kBillLines = "select * from STOK_HAREKET WHERE ADISYON_ID = ?";
// The report's own select, by closing time, every table name.
QString summaryNamed()
{
    return Tr_Adisyon::summarySql(QStringLiteral("KAPANIS_TARIHI"), QStringLiteral("%"));
}

// The same with positional parameters, in the connection's code page.
std::string summaryRaw()
{
    QString sql = summaryNamed();
    sql.replace(QStringLiteral(":T1"), QStringLiteral("?")).replace(QStringLiteral(":T2"), QStringLiteral("?"));
    return db::cp1254::encode(sql).value().toStdString();
}

// The last year of the history.
const QDateTime kYearStart(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kYearEnd(QDate(2024, 12, 31), QTime(23, 59, 59));

const QString kCurrentBill = QStringLiteral("SELECT * FROM W_ADISYON WHERE ADISYON_ID = :ADISYON_ID");

// Every bill into the store, then the first one in qryAdisyon, whose
// after-open handler opens its lines (one indexed read more than raw).
void openBrowserOurs(Tdm& dm, ui::QueryRows& rows)
{
    rows.open(QString::fromLatin1(kBills), 200);
    rows.readAll();
    dm.qryAdisyon->close();
    dm.qryAdisyon->setSql(kCurrentBill);
    dm.qryAdisyon->setParam(QStringLiteral("ADISYON_ID"),
                            rows.rowCount() > 0 ? rows.value(0, rows.columnOf(QStringLiteral("ADISYON_ID")))
                                                : QVariant());
    dm.qryAdisyon->open();
}

void closeBrowserOurs(Tdm& dm, ui::QueryRows& rows)
{
    rows.clear();
    dm.qryAdisyon->close();
    dm.qryAH->close();
    // Hand the freed rows back, so that each opening starts from the same
    // footing and the next high-water mark is its own.
    malloc_trim(0);
}

// The browser's statements straight through the client: all bills kept as
// the server sends them, then the first bill's lines, read twice as the data
// module does (once as the lines open with the bills, once more as the bills
// announce their first row).
struct RawBrowser {
    explicit RawBrowser(const std::string& path)
        : att(path), tr(att), bills(att, tr, kBills), lines(att, tr, kBillLines)
    {
    }
    void open()
    {
        billRows.clear();
        bills.open();
        const bool any = bills.fetch();
        const std::int64_t first = any ? bills.getInt(0) : 0;
        if (any) {
            billRows.add(bills);
            billRows.fetchAll(bills);
        }
        for (int twice = 0; twice < 2; ++twice) {
            if (any)
                lines.setInt(0, first);
            else
                lines.setNull(0);
            lineRows.clear();
            lines.open();
            lineRows.fetchAll(lines);
        }
    }
    void close()
    {
        billRows.release();
        lineRows.release();
        malloc_trim(0);
    }

    rawfb::Attachment att;
    rawfb::Transaction tr;
    rawfb::Statement bills, lines;
    rawfb::RowStore billRows, lineRows;
};

void saved_bills(benchmark::State& state)
{
    guarded(state, [&] {
        DatabaseCopy oursCopy(QStringLiteral("saved-bills-ours")), rawCopy(QStringLiteral("saved-bills-raw"));
        DataModule m(oursCopy.path());
        RawBrowser r(rawCopy.stdPath());

        // One opening of each on its own, for the record counters and each
        // one's high-water mark of memory.
        resetPeakMemory();
        RecordStats before = recordStats(r.att);
        r.open();
        reportStats(state, "raw", recordStats(r.att) - before, 1);
        const double rawPeak = peakMemoryMb();
        state.counters["rows"] = double(r.billRows.count());
        r.close();

        ui::QueryRows rows(*m->IBTransaction1);
        resetPeakMemory();
        before = recordStats(*m);
        openBrowserOurs(*m, rows);
        reportStats(state, "ours", recordStats(*m) - before, 1);
        const double oursPeak = peakMemoryMb();
        closeBrowserOurs(*m, rows);

        Paired paired;
        for (auto _ : state) {
            paired.run(state, [&] { openBrowserOurs(*m, rows); }, [&] { r.open(); });
            closeBrowserOurs(*m, rows);
            r.close();
        }
        paired.report(state, "saved_bills");
        state.counters["ours_peak_MB"] = oursPeak;
        state.counters["raw_peak_MB"] = rawPeak;
        record("saved_bills.memory", Side::Ours, oursPeak);
        record("saved_bills.memory", Side::Raw, rawPeak);
    });
}

// The summary report makes a new scratch query each time it runs; raw
// prepares once.
void summary(benchmark::State& state)
{
    guarded(state, [&] {
        DatabaseCopy oursCopy(QStringLiteral("summary-ours")), rawCopy(QStringLiteral("summary-raw"));
        DataModule m(oursCopy.path());
        auto ours = [&] {
            WorkQuery = new db::Dataset(*m->IBTransaction1, &*m);
            WorkQuery->setSql(summaryNamed());
            WorkQuery->setParam(QStringLiteral("T1"), kYearStart);
            WorkQuery->setParam(QStringLiteral("T2"), kYearEnd);
            WorkQuery->open();
        };
        rawfb::Attachment att(rawCopy.stdPath());
        rawfb::Transaction tr(att);
        rawfb::Statement summary(att, tr, summaryRaw());
        rawfb::RowStore rows;
        auto raw = [&] {
            summary.setTimestamp(0, rawfb::timestamp(2024, 1, 1, 0, 0, 0));
            summary.setTimestamp(1, rawfb::timestamp(2024, 12, 31, 23, 59, 59));
            summary.open();
            rows.clear();
            rows.fetchAll(summary);
        };

        RecordStats before = recordStats(*m);
        ours();
        reportStats(state, "ours", recordStats(*m) - before, 1);
        before = recordStats(att);
        raw();
        reportStats(state, "raw", recordStats(att) - before, 1);
        state.counters["rows"] = double(rows.count());

        Paired paired;
        for (auto _ : state)
            paired.run(state, ours, raw);
        paired.report(state, "summary");
    });
}

}  // namespace

BENCHMARK(saved_bills)->Iterations(kBrowserOpenings)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(summary)->Iterations(kSummaries)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace bench
