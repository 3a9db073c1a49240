// tavlora_browser_bench: the saved bills browser as the user meets it, on a
// database of years of bills (tavlora_generate --bills=1000000): the real
// window on a virtual screen, from its creation to its first rows painted,
// to every bill read, the filter keystrokes one by one (each until the list
// and its footer are painted again), a sort, and the process's memory. Then
// the summary report of the last year, from the click on "Rapor" to its
// preview painted.
//
//   QT_QPA_PLATFORM=offscreen tavlora_browser_bench --database=PATH [--table_out=FILE] [--openings=N]
//                                                   [--picture=PNG]
//
// --picture saves the window as it stood after the last opening's typing.
//
// Appends its lines of the summary table to FILE (tab-separated: work,
// ours, raw, ratio, target, met), or prints them. There is no raw side: the
// window is what is measured.

#include "BenchSupport.h"

#include "data/u_dm.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/QueryRows.h"
#include "platform/ui/Modal.h"
#include "reports/u_L_KayitliAdisyonlar.h"
#include "reports/u_r_Adisyon.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTest>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// Lets the window paint what changed, as the screen would show it.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// CPU time of the process: what the work itself costs, whatever else the
// machine runs meanwhile.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Calls back once, after the first paint of a widget.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> then) : then_(std::move(then)) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done) {
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            // The paint itself is part of it.
            QCoreApplication::sendEvent(watched, event);
            done = true;
            then_();
            return true;
        }
        return false;
    }
    bool done = false;

private:
    std::function<void()> then_;
};

struct Typing {
    const char* field;
    const char* text;
};

// What a cashier looking for bills would type, a key at a time; every key
// is followed by Enter, which filters at once.
const Typing kTyping[] = {
    {"MASA_ADI", "bah"},   // a table name: the garden
    {"TARIH", "15.03"},    // a day
    {"MASA_ID", "12"},     // a table number
    {"TUTAR", "150"},      // an amount
    {"TAHSILAT", "kart"},  // paid by card
};

std::string line(const std::string& work, const std::string& value, const std::string& target, const char* met)
{
    return work + "\t" + value + "\t-\t-\t" + target + "\t" + met + "\n";
}

std::string ms(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    return text;
}

std::string mb(double megabytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", megabytes);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QString database;
    std::string tableOut;
    int openings = 3;
    QString picture;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--database=", 0) == 0)
            database = QString::fromStdString(a.substr(11));
        else if (a.rfind("--table_out=", 0) == 0)
            tableOut = a.substr(12);
        else if (a.rfind("--picture=", 0) == 0)
            picture = QString::fromStdString(a.substr(10));
        else if (a.rfind("--openings=", 0) == 0)
            openings = std::max(1, std::stoi(a.substr(11)));
    }
    if (database.isEmpty()) {
        std::cerr << "usage: tavlora_browser_bench --database=PATH [--table_out=FILE] [--openings=N]\n";
        return 2;
    }
    QApplication app(argc, argv);
    // As the program shows its numbers and dates.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::exitOnInterrupt();
    bench::DataModule m(database);

    bench::Samples firstRows, firstRowsCpu, fullOpen, earlyKeystrokes, keystrokes, keystrokesCpu, sorts;
    double peak = 0, afterClose = 0, beforeOpen = 0, loaded = 0, heap = 0;
    int rows = 0;
    for (int opening = 0; opening < openings; ++opening) {
        malloc_trim(0);
        beforeOpen = std::max(beforeOpen, bench::residentMemoryMb());
        bench::resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const double cpu = cpuSeconds();
        auto window = std::make_unique<TL_KayitliAdisyonlar>();
        window->resize(1366, 768);
        // Until the list of bills has painted rows for the first time.
        FirstPaint painted(window->cxGrid1DBTableView1->viewport(), [&] {
            firstRows.add(double(clock.nsecsElapsed()) * 1e-9);
            firstRowsCpu.add(cpuSeconds() - cpu);
        });
        window->show();
        while (!painted.done)
            QApplication::processEvents();
        if (window->cxGrid1->shownRowCount() == 0) {
            std::cerr << "the browser showed no bills\n";
            return 1;
        }
        // A filter typed at once, while the rest is still being read: it
        // answers with what is read and takes in the rest as it comes.
        if (!window->billsComplete()) {
            QLineEdit* edit = window->cxGrid1->filterEdit(QStringLiteral("MASA_ADI"));
            edit->setFocus();
            auto key = [&](auto press) {
                QElapsedTimer k;
                k.start();
                press();
                QTest::keyClick(edit, Qt::Key_Return);
                settle();
                earlyKeystrokes.add(double(k.nsecsElapsed()) * 1e-9);
            };
            key([&] { QTest::keyClick(edit, 'b'); });
            key([&] { QTest::keyClick(edit, Qt::Key_Backspace); });
        }
        while (!window->billsComplete())
            QApplication::processEvents();
        settle();
        fullOpen.add(double(clock.nsecsElapsed()) * 1e-9);
        rows = window->billRows()->rowCount();
        loaded = std::max(loaded, bench::residentMemoryMb());
        heap = std::max(heap, bench::heapInUseMb());

        ui::DataGrid* grid = window->cxGrid1;
        for (const Typing& t : kTyping) {
            QLineEdit* edit = grid->filterEdit(QString::fromLatin1(t.field));
            const QString text = QString::fromUtf8(t.text);
            edit->setFocus();
            auto key = [&](auto press) {
                QElapsedTimer k;
                k.start();
                const double c = cpuSeconds();
                press();
                QTest::keyClick(edit, Qt::Key_Return);
                settle();
                keystrokes.add(double(k.nsecsElapsed()) * 1e-9);
                keystrokesCpu.add(cpuSeconds() - c);
            };
            for (QChar c : text)
                key([&] { QTest::keyClick(edit, c.toLatin1()); });
            // And back out of it, a key at a time.
            for (qsizetype i = 0; i < text.size(); ++i)
                key([&] { QTest::keyClick(edit, Qt::Key_Backspace); });
        }
        QElapsedTimer s;
        s.start();
        grid->sortBy(QStringLiteral("TUTAR"), Qt::DescendingOrder);
        settle();
        sorts.add(double(s.nsecsElapsed()) * 1e-9);
        grid->sortBy(QString());
        peak = std::max(peak, bench::peakMemoryMb());
        if (!picture.isEmpty() && opening == openings - 1) {
            grid->setFilterText(QStringLiteral("MASA_ADI"), QStringLiteral("bahçe 1"));
            settle();
            window->grab().save(picture);
        }

        window.reset();
        settle();
        malloc_trim(0);
        afterClose = std::max(afterClose, bench::residentMemoryMb());
    }

    // The summary report of the history's last year, by closing time.
    bench::Samples previews, previewsCpu;
    for (int i = 0; i < 5; ++i) {
        Tr_Adisyon window;
        window.show();
        settle();
        window.cxDateEdit1->setDate(QDate(2024, 1, 1));
        window.cxDateEdit2->setDate(QDate(2024, 12, 31));
        QElapsedTimer clock;
        const double cpu = cpuSeconds();
        ui::ModalHookScope hook([&](QDialog& preview) {
            // Painted as the screen would paint it.
            QApplication::processEvents();
            preview.grab();
            previews.add(double(clock.nsecsElapsed()) * 1e-9);
            previewsCpu.add(cpuSeconds() - cpu);
        });
        clock.start();
        QTest::mouseClick(window.cxButton1, Qt::LeftButton);
        window.close();
    }

    char work[128];
    std::ostringstream out;
    std::snprintf(work, sizeof work, "browser, %d bills: first rows painted (median of %d)", rows, openings);
    out << line(work, ms(firstRows.median()), "< 300 ms", firstRows.median() < 0.3 ? "yes" : "NO");
    out << line("browser: first rows, CPU time of the process (median)", ms(firstRowsCpu.median()), "-", "-");
    out << line("browser: every bill read, list usable meanwhile (median)", ms(fullOpen.median()), "-", "-");
    if (earlyKeystrokes.count() > 0) {
        std::snprintf(work, sizeof work, "browser: filter keystroke while the bills are still read, worst of %zu",
                      earlyKeystrokes.count());
        out << line(work, ms(earlyKeystrokes.percentile(100)), "< 100 ms",
                    earlyKeystrokes.percentile(100) < 0.1 ? "yes" : "NO");
    }
    std::snprintf(work, sizeof work, "browser: filter keystroke to screen, 95th pct of %zu", keystrokes.count());
    out << line(work, ms(keystrokes.percentile(95)), "< 100 ms", keystrokes.percentile(95) < 0.1 ? "yes" : "NO");
    out << line("browser: filter keystroke to screen, median", ms(keystrokes.median()), "-", "-");
    out << line("browser: filter keystroke, CPU time, 95th pct", ms(keystrokesCpu.percentile(95)), "-", "-");
    out << line("browser: sort by TUTAR, all bills (median)", ms(sorts.median()), "-", "-");
    out << line("browser: peak memory of the process", mb(peak), "< 300 MB", peak < 300 ? "yes" : "NO");
    std::snprintf(work, sizeof work, "browser: resident memory with every bill read (heap in use %.0f MB)", heap);
    out << line(work, mb(loaded), "-", "-");
    std::snprintf(work, sizeof work, "browser: resident memory after it closed (%.0f MB before it opened)",
                  beforeOpen);
    out << line(work, mb(afterClose), "-", "-");

    std::snprintf(work, sizeof work, "summary report of a year, click to preview painted (median of %zu)",
                  previews.count());
    out << line(work, ms(previews.median()), "< 500 ms", previews.median() < 0.5 ? "yes" : "NO");
    out << line("summary report: CPU time of the process (median)", ms(previewsCpu.median()), "-", "-");

    if (tableOut.empty()) {
        std::cout << out.str();
    } else {
        std::ofstream file(tableOut, std::ios::app);
        file << out.str();
    }
    return 0;
}
