/*
 * Tests for the bill summary report window Tr_Adisyon against a database filled with tables and
 * one day of bills. The fixture inserts the MASA and ADISYON rows, stores the RAPOR_TARIH choice
 * in AYARLAR, and opens a window set to that day. Most tests set the window's dates, table text
 * and içerir box, call OpenReportQuery, and compare its SQL, parameters or summed rows with the
 * expected ones. Other tests click the report buttons, catch each modal dialog through
 * ui::ModalHookScope, and check the progress label, the preview text, the error boxes, and how the
 * date option is saved and committed when the window closes.
 */
#include "support/DataModuleFixture.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Modal.h"
#include "ui/support/ScriptedDialogs.h"

#include "data/degiskenler.h"
#include "data/u_dm.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataRadioGroup.h"
#include "platform/ui/Modal.h"
#include "reports/u_r_Adisyon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<QString, double, double>;  // MASA_ADI, KASA, BANKA

// The report day that every bill in SetUp is placed around, and the date open() sets on both date
// edits.
const QDate kDay(2024, 3, 15);
// The captions of the two date options, as the radio group lists them and as RAPOR_TARIH holds
// them.
const QString kOpening = QStringLiteral("Açılış");
const QString kClosing = QStringLiteral("Kapanış");

// Tables whose names try the LIKE condition, and one day of bills on them.
class SummaryReport : public DataModuleFixture {
protected:
    // The base SetUp runs first, so the inserts below go into the database it prepares.
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // Each name is passed as an SQL literal, so table 106 gets a real NULL name and 107 can
        // hold a doubled quote.
        addTable(101, QStringLiteral("'A1'"));
        addTable(102, QStringLiteral("'A10'"));
        addTable(103, QStringLiteral("'BA1'"));
        addTable(104, QStringLiteral("'Teras'"));
        addTable(105, QStringLiteral("'Teras'"));
        addTable(106, QStringLiteral("null"));
        addTable(107, QStringLiteral("'Ali''nin'"));
        addTable(108, QStringLiteral("'A_1'"));
        addTable(109, QStringLiteral("'AB1'"));
        addTable(110, QStringLiteral("'Bar:T1'"));
        addTable(111, QStringLiteral("'Kenar'"));

        // table, opened, closed, cash, card; valid unless said otherwise
        addBill(101, "2024-03-15 10:00", "2024-03-15 11:00", 100, 0);
        // IPTAL_ID 2 marks this bill as cancelled, and the report counts only IPTAL_ID = 1, so its
        // 500 and 70 never reach the sums for A1.
        addBill(101, "2024-03-15 10:00", "2024-03-15 11:00", 500, 70, 2);  // cancelled
        addBill(102, "2024-03-15 12:00", "2024-03-15 12:30", 0, 50);
        addBill(103, "2024-03-15 13:00", "2024-03-15 14:00", 30, 20);
        addBill(104, "2024-03-15 09:00", "2024-03-15 10:00", 10, 5);
        addBill(105, "2024-03-15 15:00", "2024-03-15 16:00", 7, 3);
        // Table 106 has no name, and LIKE never matches NULL, so these 999 never appear in any
        // row.
        addBill(106, "2024-03-15 10:00", "2024-03-15 11:00", 999, 0);
        addBill(107, "2024-03-15 10:00", "2024-03-15 11:00", 40, 0);
        addBill(108, "2024-03-15 10:00", "2024-03-15 11:00", 1, 0);
        addBill(109, "2024-03-15 10:00", "2024-03-15 11:00", 2, 0);
        addBill(110, "2024-03-15 10:00", "2024-03-15 11:00", 5, 0);
        // The ends of the day at "Kenar": the amounts are powers of two, so
        // a sum tells which bills were counted.
        addBill(111, "2024-03-14 20:00", "2024-03-15 00:00:00.0000", 1, 0);  // closed as the day began
        // The query's upper bound T2 is the midnight after the last day, and BETWEEN includes it,
        // so this bill counts by closing time.
        addBill(111, "2024-03-14 20:00", "2024-03-16 00:00:00.0000", 2, 0);  // closed at the midnight ending it
        addBill(111, "2024-03-14 20:00", "2024-03-16 00:00:01", 4, 0);       // closed after that
        addBill(111, "2024-03-14 20:00", "2024-03-14 23:59:59", 8, 0);       // closed the day before
        // A null closing time stores KAPANIS_TARIHI as NULL and ACIK_KAPALI as 2, so this bill can
        // count by opening time only.
        addBill(111, "2024-03-15 12:00", nullptr, 16, 0);                    // still open
        addBill(111, "2024-03-16 00:00:00.0000", "2024-03-16 01:00", 32, 0);  // opened at the ending midnight
        addBill(111, "2024-03-14 23:59:59", "2024-03-15 01:00", 64, 0);       // opened the day before
    }

    // The window is reset before the base TearDown, so the window and the queries it owns go while
    // the data module still exists.
    void TearDown() override
    {
        window.reset();
        DataModuleFixture::TearDown();
    }

    // The name goes into the SQL unquoted, which lets callers pass null or a literal with its own
    // quoting.
    void addTable(int id, const QString& nameLiteral)
    {
        exec(QStringLiteral("insert into MASA (MASA_ID, MASA_ADI) values (%1, %2)").arg(id).arg(nameLiteral));
    }

    // ACIK_KAPALI is 1 for a closed bill and 2 for an open one, and TUTAR is cash plus card. A
    // cancelled value of 1 keeps the bill valid, and any other value takes it out of the report.
    void addBill(int table, const char* opened, const char* closed, double cash, double card, int cancelled = 1)
    {
        // A missing closing time becomes the keyword null, not a quoted string, so KAPANIS_TARIHI
        // is really NULL.
        const QString closedAt = closed ? QStringLiteral("'%1'").arg(QLatin1String(closed)) : QStringLiteral("null");
        exec(QStringLiteral("insert into ADISYON (MASA_ID, ACIK_KAPALI, TARIH, KAPANIS_TARIHI, K_TUTAR, B_TUTAR, "
                            "TUTAR, IPTAL_ID) values (%1, %2, '%3', %4, %5, %6, %7, %8)")
                 .arg(table)
                 .arg(closed ? 1 : 2)
                 .arg(QLatin1String(opened))
                 .arg(closedAt)
                 .arg(cash)
                 .arg(card)
                 .arg(cash + card)
                 .arg(cancelled));
    }

    // The stored date choice, as another terminal would have left it.
    void storeDateChoice(const QString& literal)
    {
        // Every AYARLAR row gets the literal, and the caller passes the quotes, so null stores no
        // choice at all.
        exec(QStringLiteral("update AYARLAR set RAPOR_TARIH = %1").arg(literal));
        // The refresh lets the data module's settings dataset, and the window bound to it, see the
        // new value.
        dm->T_Ayarlar->refresh();
    }

    // The window starts on today's date, so both edits are set to kDay to make the fixture's bills
    // fall in range.
    Tr_Adisyon& open()
    {
        // Replacing the earlier window destroys it, along with the queries it owns.
        window = std::make_unique<Tr_Adisyon>();
        window->cxDateEdit1->setDate(kDay);
        window->cxDateEdit2->setDate(kDay);
        return *window;
    }

    // Amounts are read with asFloat, so a test that must tell NULL from a number uses
    // nullableRowsOf instead.
    static std::vector<Row> rowsOf(db::Dataset* query)
    {
        std::vector<Row> rows;
        for (query->first(); !query->eof(); query->next()) {
            rows.emplace_back(query->fieldByName(QStringLiteral("MASA_ADI"))->asString(),
                              query->fieldByName(QStringLiteral("KASA"))->asFloat(),
                              query->fieldByName(QStringLiteral("BANKA"))->asFloat());
        }
        return rows;
    }

    // A change in the shared transaction that no commit has made permanent yet.
    void leaveWorkUncommitted() const
    {
        // The statement runs in the same transaction the window later commits or leaves alone, so
        // whether 'Bekleyen' becomes visible shows what closing the window did.
        db::Statement pending(*dm->IBTransaction1);
        pending.setSql(QStringLiteral("update MASA set MASA_ADI = 'Bekleyen' where MASA_ID = 1"));
        pending.execute();
    }

    // value() reads outside the shared transaction, so it sees only what has been committed.
    QString storedDateChoice() const { return value(QStringLiteral("select RAPOR_TARIH from AYARLAR")).toString(); }

    // Owned here so each test's window is destroyed in TearDown at the latest.
    std::unique_ptr<Tr_Adisyon> window;
};

TEST_F(SummaryReport, WindowHasItsCaptionControlsAndStartsOnToday)
{
    Tr_Adisyon w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adisyon Özet Rapor"));
    EXPECT_EQ(w.size(), QSize(412, 524));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Adisyon Raporu"));
    // A window built without open() still shows today in both date edits.
    EXPECT_EQ(w.cxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(w.cxDateEdit2->date(), QDate::currentDate());
    EXPECT_EQ(w.cxDateEdit1->accessibleName(), QStringLiteral("Başlangıç Tarihi"));
    EXPECT_EQ(w.cxDateEdit2->accessibleName(), QStringLiteral("Bitiş Tarihi"));
    EXPECT_EQ(w.cxTextEdit1->accessibleName(), QStringLiteral("Masa Adı"));
    EXPECT_EQ(w.cxTextEdit1->text(), QString());
    EXPECT_EQ(w.cxCheckBox1->text(), QStringLiteral("içerir"));
    EXPECT_FALSE(w.cxCheckBox1->isChecked());
    EXPECT_EQ(w.cxDBRadioGroup1->title(), QStringLiteral("Tarih Opsiyon"));
    EXPECT_EQ(w.cxDBRadioGroup1->items(), QStringList({kOpening, kClosing}));
    EXPECT_EQ(w.cxButton1->accessibleName(), QStringLiteral("Rapor"));
    EXPECT_EQ(w.cxButton3->accessibleName(), QStringLiteral("Dizayn"));
    EXPECT_EQ(w.cxButton2->accessibleName(), QStringLiteral("Çıkış"));
    // The demo settings row chose the closing time.
    EXPECT_EQ(w.cxDBRadioGroup1->itemIndex(), 1);
}

// The first query is built with the opening time, a prefix match, and the range from 1 to 31
// March.
TEST_F(SummaryReport, StatementIsBuiltFromTheInputs)
{
    storeDateChoice(QStringLiteral("'Açılış'"));
    Tr_Adisyon& w = open();
    w.cxDateEdit1->setDate(QDate(2024, 3, 1));
    w.cxDateEdit2->setDate(QDate(2024, 3, 31));
    w.cxTextEdit1->setText(QStringLiteral("A1"));
    // OpenReportQuery returns the query it has just opened, and it also records that query and the
    // table text in WorkQuery and WorkText.
    db::Dataset* query = w.OpenReportQuery();
    EXPECT_TRUE(
        query->sql().startsWith(QStringLiteral("SELECT SUM(KASA) AS KASA, SUM(BANKA) AS BANKA, MASA_ADI FROM ")));
    EXPECT_TRUE(query->sql().contains(QStringLiteral("WHERE IPTAL_ID = 1 AND TARIH BETWEEN :T1 AND :T2 ")));
    EXPECT_TRUE(query->sql().endsWith(
        QStringLiteral("WHERE MASA_ADI LIKE 'A1%' GROUP BY MASA_ADI ORDER BY MASA_ADI")));
    EXPECT_EQ(query->param(QStringLiteral("T1")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // T2 is the day after the end date at midnight, here 1 April 00:00 for an end of 31 March, so
    // the whole last day falls inside BETWEEN.
    EXPECT_EQ(query->param(QStringLiteral("T2")).toDateTime(), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_TRUE(query->active());
    EXPECT_EQ(WorkQuery, query);
    EXPECT_EQ(WorkText, QStringLiteral("A1"));

    // Checking içerir wraps the text in % on both sides, and the quote in O'Brien is doubled in
    // the statement.
    w.cxCheckBox1->setChecked(true);
    w.cxTextEdit1->setText(QStringLiteral("O'Brien"));
    // The choice is stored after the window opened, and the next call still filters on
    // KAPANIS_TARIHI, so the choice is read when the query is built.
    storeDateChoice(QStringLiteral("'Kapanış'"));
    const QString closing = w.OpenReportQuery()->sql();
    EXPECT_TRUE(closing.contains(QStringLiteral("WHERE IPTAL_ID = 1 AND KAPANIS_TARIHI BETWEEN :T1 AND :T2 ")));
    EXPECT_TRUE(closing.endsWith(
        QStringLiteral("WHERE MASA_ADI LIKE '%O''Brien%' GROUP BY MASA_ADI ORDER BY MASA_ADI")));
}

// One run of the report query: table text, içerir, stored date choice, and the exact rows expected
// in order.
struct QueryCase {
    const char* name;
    QString text;
    bool contains;
    QString dateChoice;  // the stored RAPOR_TARIH, as an SQL literal
    std::vector<Row> rows;
};

// Each case reopens the window after storing its choice, so the radio group starts from that
// choice.
TEST_F(SummaryReport, QueryCountsTheRightBills)
{
    // In the order of the names by the Turkish collation of the database.
    const std::vector<Row> everyNamedTable = {
        {"A1", 100, 0},  {"A10", 0, 50},   {"AB1", 2, 0},      {"Ali'nin", 40, 0}, {"A_1", 1, 0},
        {"BA1", 30, 20}, {"Bar:T1", 5, 0}, {"Kenar", 67, 0}, {"Teras", 17, 8},
    };
    // With Kenar by closing time, T1 is 15 March 00:00 and T2 is 16 March 00:00. The bills of 1, 2
    // and 64 closed inside that range, giving 67. The bills of 4 and 8 closed outside it, and 16
    // is still open. By opening time only 16 and 32 count, giving 48.
    const QueryCase cases[] = {
        {"an empty text matches every named table; cancelled bills and an unnamed table never count", "", false,
         "'Kapanış'", everyNamedTable},
        {"an empty text with içerir matches the same", "", true, "'Kapanış'", everyNamedTable},
        {"A1 begins A1 and A10", "A1", false, "'Kapanış'", {{"A1", 100, 0}, {"A10", 0, 50}}},
        {"A1 with içerir also matches BA1", "A1", true, "'Kapanış'",
         {{"A1", 100, 0}, {"A10", 0, 50}, {"BA1", 30, 20}}},
        {"a quote is matched literally", "Ali'nin", false, "'Kapanış'", {{"Ali'nin", 40, 0}}},
        {"a lone quote with içerir", "'", true, "'Kapanış'", {{"Ali'nin", 40, 0}}},
        {"_ stands for any one character", "A_1", false, "'Kapanış'", {{"AB1", 2, 0}, {"A_1", 1, 0}}},
        {"% stands for any text", "A%1", false, "'Kapanış'",
         {{"A1", 100, 0}, {"A10", 0, 50}, {"AB1", 2, 0}, {"A_1", 1, 0}}},
        {"a colon in the text is no parameter", "Bar:T1", false, "'Kapanış'", {{"Bar:T1", 5, 0}}},
        {"two tables of one name make one row", "Teras", false, "'Kapanış'", {{"Teras", 17, 8}}},
        {"closing time: from the first midnight up to and including the last", "Kenar", false, "'Kapanış'",
         {{"Kenar", 1 + 2 + 64, 0}}},
        {"opening time: open bills count with what they hold", "Kenar", false, "'Açılış'",
         {{"Kenar", 16 + 32, 0}}},
        {"opening time on other tables", "A1", false, "'Açılış'", {{"A1", 100, 0}, {"A10", 0, 50}}},
        {"an empty choice filters on the closing time", "Kenar", false, "null", {{"Kenar", 67, 0}}},
        {"any other text filters on the closing time", "Kenar", false, "'açılış'", {{"Kenar", 67, 0}}},
        {"nothing matches", "zzz", true, "'Kapanış'", {}},
    };
    // SCOPED_TRACE names the failing case, since every case shares the same expectation line.
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        storeDateChoice(c.dateChoice);
        Tr_Adisyon& w = open();
        w.cxTextEdit1->setText(c.text);
        w.cxCheckBox1->setChecked(c.contains);
        // Rows are compared in order, so this also checks the ORDER BY on MASA_ADI.
        EXPECT_EQ(rowsOf(w.OpenReportQuery()), c.rows);
    }
}

// The statement the report ran before it summed per table first: every bill
// named through W_ADISYON, then grouped by the name. What it returns is the
// measure of what the report must return.
const QString kSummaryThroughTheView = QStringLiteral(
    "SELECT SUM(K_TUTAR) AS KASA, SUM(B_TUTAR) AS BANKA, MASA_ADI from W_ADISYON WHERE IPTAL_ID = 1 AND "
    "%1 BETWEEN :T1 AND :T2 AND MASA_ADI LIKE '%2' GROUP BY  MASA_ADI ORDER BY MASA_ADI ");

using NullableRow = std::tuple<QString, QVariant, QVariant>;  // MASA_ADI, KASA, BANKA; NULL kept

// value() keeps a NULL sum as a null QVariant, so a table whose bills hold only NULL stays apart
// from one that sums to 0.
std::vector<NullableRow> nullableRowsOf(db::Dataset& query)
{
    std::vector<NullableRow> rows;
    for (query.first(); !query.eof(); query.next()) {
        rows.emplace_back(query.fieldByName(QStringLiteral("MASA_ADI"))->asString(),
                          query.fieldByName(QStringLiteral("KASA"))->value(),
                          query.fieldByName(QStringLiteral("BANKA"))->value());
    }
    return rows;
}

// One comparison case, with its own date range. The expected rows come from the statement through
// the view.
struct SameAsTheViewCase {
    const char* name;
    QString text;
    bool contains;
    QString dateChoice;  // the stored RAPOR_TARIH, as an SQL literal
    QDate from, to;
    std::size_t rows;  // how many the old statement returns, so that no case passes empty by mistake
};

// The window's query and kSummaryThroughTheView run over the same data with the same bounds, and
// must return equal rows and field definitions.
TEST_F(SummaryReport, SummingPerTableFirstReturnsWhatNamingEveryBillReturned)
{
    // Besides the fixture's tables: a deleted table's bills (no MASA row), a
    // live table whose name is the one a deleted table gets, bills without
    // a table, sums of nothing but NULL, and Turkish letters to order by.
    // The amounts are quarters, so no order of adding rounds differently.
    addTable(121, QStringLiteral("'Silinmiş Masa 120'"));
    // These Turkish initials and names check that both statements order and match them the same
    // way.
    addTable(122, QStringLiteral("'Çardak'"));
    addTable(123, QStringLiteral("'İç Salon'"));
    addTable(124, QStringLiteral("'Şark'"));
    addTable(125, QStringLiteral("'Üst Kat'"));
    addTable(126, QStringLiteral("'ıhlamur'"));
    addTable(127, QStringLiteral("'Cam Kenarı'"));
    addTable(128, QStringLiteral("'Boş'"));
    // Table, cash and card are taken as SQL text, so null and ids with no MASA row can be passed.
    // TUTAR is left out of the insert.
    const auto bill = [this](const char* table, const char* opened, const char* closed, const char* cash,
                             const char* card, int cancelled = 1) {
        exec(QStringLiteral("insert into ADISYON (MASA_ID, ACIK_KAPALI, TARIH, KAPANIS_TARIHI, K_TUTAR, B_TUTAR, "
                            "IPTAL_ID) values (%1, %2, '%3', %4, %5, %6, %7)")
                 .arg(QLatin1String(table))
                 .arg(closed ? 1 : 2)
                 .arg(QLatin1String(opened))
                 .arg(closed ? QStringLiteral("'%1'").arg(QLatin1String(closed)) : QStringLiteral("null"))
                 .arg(QLatin1String(cash), QLatin1String(card))
                 .arg(cancelled));
    };
    // Table 120 has no MASA row. Its bill of the day before counts only in the week cases.
    bill("120", "2024-03-15 10:00", "2024-03-15 11:00", "12.25", "3.5");   // the deleted table
    bill("120", "2024-03-14 10:00", "2024-03-14 11:00", "100", "100");     // the day before
    bill("121", "2024-03-15 10:00", "2024-03-15 11:00", "0.75", "null");   // named as the deleted one
    // Closed at the midnight ending the day, so the day cases with the closing time include this
    // bill at the bound T2.
    bill("130", "2024-03-15 18:00", "2024-03-16 00:00:00.0000", "8", "8"); // another deleted table, at midnight
    bill("130", "2024-03-15 18:00", "2024-03-15 19:00", "50", "50", 2);    // cancelled
    // A bill with no table has no name through either statement, so LIKE drops it.
    bill("null", "2024-03-15 10:00", "2024-03-15 11:00", "77", "77");      // no table
    bill("122", "2024-03-15 10:00", "2024-03-15 11:00", "null", "null");   // nothing but NULL
    bill("123", "2024-03-15 10:00", "2024-03-15 11:00", "null", "4.5");    // NULL cash beside card
    bill("123", "2024-03-15 12:00", "2024-03-15 13:00", "null", "1.25");
    bill("124", "2024-03-15 10:00", "2024-03-15 11:00", "2.5", "null");    // one NULL among values
    bill("124", "2024-03-15 12:00", "2024-03-15 13:00", "null", "null");
    bill("124", "2024-03-15 14:00", "2024-03-15 15:00", "1.25", "0.25");
    bill("125", "2024-03-15 10:00", nullptr, "6", "0");                     // still open
    bill("126", "2024-03-14 23:00", "2024-03-15 01:00", "9", "1");
    bill("127", "2024-03-15 10:00", "2024-03-15 11:00", "3", "3");
    // Because its only bill is cancelled, 'Boş' matches no row, and that case expects 0.
    bill("128", "2024-03-15 10:00", "2024-03-15 11:00", "5", "5", 2);       // only a cancelled bill

    const QDate day = kDay;
    // The week from 11 to 17 March, which also takes in the bill of the 14th for table 120.
    const QDate week0(2024, 3, 11), week1(2024, 3, 17);
    const SameAsTheViewCase cases[] = {
        {"every table by closing time", "", false, "'Kapanış'", day, day, 16},
        {"every table by opening time", "", false, "'Açılış'", day, day, 16},
        {"a week by closing time", "", false, "'Kapanış'", week0, week1, 16},
        {"a week by opening time", "", true, "'Açılış'", week0, week1, 17},
        {"no choice stored filters on the closing time", "", false, "null", day, day, 16},
        {"a deleted table by its name, with the live table of the same name", "Silinmiş", false, "'Kapanış'", day,
         day, 2},
        {"a deleted table by a part of its name", "Masa 1", true, "'Kapanış'", day, day, 2},
        {"one deleted table's key", "130", true, "'Kapanış'", week0, week1, 1},
        {"beginning with a Turkish capital", "İ", false, "'Kapanış'", day, day, 1},
        {"containing a Turkish letter", "ı", true, "'Kapanış'", day, day, 2},
        {"two tables of one name", "Teras", false, "'Kapanış'", day, day, 1},
        {"beginning with A", "A", false, "'Kapanış'", day, day, 5},
        {"_ within içerir matches any name", "_", true, "'Kapanış'", day, day, 16},
        {"a quote", "'", true, "'Açılış'", day, day, 1},
        {"a table with only a cancelled bill", "Boş", false, "'Kapanış'", day, day, 0},
        {"a day without bills", "", false, "'Kapanış'", QDate(2024, 3, 20), QDate(2024, 3, 20), 0},
    };
    for (const SameAsTheViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        storeDateChoice(c.dateChoice);
        Tr_Adisyon& w = open();
        w.cxDateEdit1->setDate(c.from);
        w.cxDateEdit2->setDate(c.to);
        w.cxTextEdit1->setText(c.text);
        w.cxCheckBox1->setChecked(c.contains);
        db::Dataset* summed = w.OpenReportQuery();

        // The pattern is built the way the report builds it: a trailing % for a prefix, % on both
        // sides with içerir, and quotes doubled.
        QString pattern = c.contains ? u'%' + c.text + u'%' : c.text + u'%';
        pattern.replace(u'\'', QStringLiteral("''"));
        db::Dataset viaView(*dm->IBTransaction1);
        // Index 0 means the opening time. Any other index, including -1 when nothing is chosen,
        // means the closing time, which follows the report's rule.
        viaView.setSql(kSummaryThroughTheView.arg(
            w.cxDBRadioGroup1->itemIndex() == 0 ? QStringLiteral("TARIH") : QStringLiteral("KAPANIS_TARIHI"),
            pattern));
        // The bounds are copied from the report's own query, so both statements cover exactly the
        // same range.
        viaView.setParam(QStringLiteral("T1"), summed->param(QStringLiteral("T1")));
        viaView.setParam(QStringLiteral("T2"), summed->param(QStringLiteral("T2")));
        viaView.open();

        const std::vector<NullableRow> expected = nullableRowsOf(viaView);
        // Checking the count first keeps a case from passing just because both statements return
        // nothing.
        EXPECT_EQ(expected.size(), c.rows);
        EXPECT_EQ(nullableRowsOf(*summed), expected);
        // The template binds the columns by name; their types are those it knew.
        ASSERT_EQ(summed->fields().size(), viaView.fields().size());
        for (std::size_t i = 0; i < viaView.fields().size(); ++i) {
            EXPECT_EQ(summed->fields()[i]->fieldName(), viaView.fields()[i]->fieldName());
            EXPECT_EQ(summed->fields()[i]->type(), viaView.fields()[i]->type());
            EXPECT_EQ(summed->fields()[i]->size(), viaView.fields()[i]->size());
        }
    }
}

TEST_F(SummaryReport, RowsComeInTheOrderOfTheTableNames)
{
    Tr_Adisyon& w = open();
    QStringList names;
    for (const Row& row : rowsOf(w.OpenReportQuery()))
        names << std::get<0>(row);
    EXPECT_LT(names.indexOf(QStringLiteral("BA1")), names.indexOf(QStringLiteral("Kenar")));
    EXPECT_LT(names.indexOf(QStringLiteral("Kenar")), names.indexOf(QStringLiteral("Teras")));
}

TEST_F(SummaryReport, ARangeOfSeveralDaysIncludesEveryDay)
{
    Tr_Adisyon& w = open();
    w.cxDateEdit1->setDate(QDate(2024, 3, 14));
    w.cxDateEdit2->setDate(QDate(2024, 3, 16));
    w.cxTextEdit1->setText(QStringLiteral("Kenar"));
    // Every closed bill of the 14th to the 16th: all but the one still open.
    EXPECT_EQ(rowsOf(w.OpenReportQuery()), (std::vector<Row>{{"Kenar", 1 + 2 + 4 + 8 + 32 + 64, 0}}));
}

// Notes whether a widget was shown, painted, and with which cursor.
class ShowWatcher : public QObject {
public:
    // Returning false lets every event go on to the label, so watching never changes what it
    // shows.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown = true;
        // Only a paint after the show counts, and each later paint overwrites the result, so the
        // last paint decides.
        if (event->type() == QEvent::Paint && shown)
            paintedWithWaitCursor = QApplication::overrideCursor() &&
                                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return false;
    }
    bool shown = false;
    bool paintedWithWaitCursor = false;
};

TEST_F(SummaryReport, TheWindowSaysTheReportIsBeingPreparedWhileTheQueryRuns)
{
    Tr_Adisyon& w = open();
    w.show();
    ShowWatcher watcher;
    w.progressLabel()->installEventFilter(&watcher);
    EXPECT_FALSE(w.progressWasShown());
    bool hiddenAtPreview = false;
    // The hook runs when the preview opens as a modal dialog. It records whether the progress
    // label was already hidden, then closes the preview so the click returns.
    ui::ModalHookScope hook([&](QDialog& shown) {
        hiddenAtPreview = !w.progressLabel()->isVisible();
        shown.close();
    });
    // The click runs the whole report, from the query through to the preview, before it returns.
    QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    EXPECT_TRUE(watcher.shown);
    EXPECT_TRUE(watcher.paintedWithWaitCursor);
    EXPECT_TRUE(w.progressWasShown());
    EXPECT_EQ(w.progressLabel()->text(), QStringLiteral("Rapor hazırlanıyor, lütfen bekleyin..."));
    // Gone once the preview is there, and no wait cursor is left behind.
    EXPECT_TRUE(hiddenAtPreview);
    // No override cursor is left after the report, so every wait cursor that was set has been
    // restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Rapor opens a preview with at least one page, and Dizayn builds a second query instead of
// reusing the first one.
TEST_F(SummaryReport, RaporAndDizaynEachRunANewQuery)
{
    Tr_Adisyon& w = open();
    int previews = 0;
    ui::ModalHookScope hook([&](QDialog& shown) {
        if (auto* preview = qobject_cast<report::ReportPreview*>(&shown)) {
            ++previews;
            EXPECT_GE(preview->pageCount(), 1);
        }
        shown.close();
    });
    QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    db::Dataset* first = w.reportQuery();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active());
    QTest::mouseClick(w.cxButton3, Qt::LeftButton);
    db::Dataset* second = w.reportQuery();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // WorkQuery follows the newest query.
    EXPECT_EQ(WorkQuery, second);
    // The earlier query lives until the window goes.
    EXPECT_TRUE(first->active());
    // The query is a child of the window, so destroying the window below takes it with it and
    // clears WorkQuery.
    EXPECT_EQ(second->parent(), &w);
    window.reset();
    EXPECT_EQ(WorkQuery, nullptr);
}

TEST_F(SummaryReport, TheReportShowsItsDateRangeAndDateOption)
{
    Tr_Adisyon& w = open();
    w.cxDateEdit1->setDate(QDate(2026, 12, 1));
    w.cxDateEdit2->setDate(QDate(2026, 12, 13));
    // The expected caption follows whatever option the settings row had selected, so the test
    // doesn't depend on it.
    const QString option = w.cxDBRadioGroup1->itemIndex() == 0 ? QStringLiteral("Açılış") : QStringLiteral("Kapanış");
    QString text;
    ui::ModalHookScope hook([&](QDialog& shown) {
        if (qobject_cast<report::ReportPreview*>(&shown))
            text = dm->Report->preparedPages().pageText(0);
        shown.close();
    });
    QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    // Dates are shown as day.month.year, so 1 December 2026 appears as 01.12.2026.
    EXPECT_TRUE(text.contains(QStringLiteral("Tarih Aralığı: 01.12.2026 - 13.12.2026, Tarih Opsiyon: ") + option))
        << text.toStdString();
}

TEST_F(SummaryReport, ADatabaseErrorReachesTheErrorBox)
{
    Tr_Adisyon& w = open();
    // After the commit no transaction is active, so the report's select fails and its error must
    // appear in the error box.
    dm->IBTransaction1->commit();  // no transaction: the select cannot run
    uitest::ScriptedDialogs dialogs;
    dialogs.expectError(QStringLiteral("İşlem (transaction) başlatılmamış."));
    QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    dialogs.verify();
    // The transaction ended above is started again once the error has been checked.
    dm->IBTransaction1->start();
}

TEST_F(SummaryReport, ATableTextOutsideTheTurkishCodePageIsRefusedWithAMessage)
{
    Tr_Adisyon& w = open();
    // The coffee cup is outside code page 1254, so the statement is refused with the message below
    // before it runs.
    w.cxTextEdit1->setText(QStringLiteral("Çay ☕"));
    uitest::ScriptedDialogs dialogs;
    dialogs.expectError(QStringLiteral("SQL metninde Türkçe kod sayfasında (1254) olmayan karakter var: '☕'"));
    QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    dialogs.verify();
}

TEST_F(SummaryReport, NoOptionIsShownWhenTheStoredTextIsNeitherCaption)
{
    // None of null, an empty string, or 'Kapanis' spelt without ş equals a caption, so the group
    // shows no choice and the query falls back to the closing time.
    for (const QString& stored : {QStringLiteral("null"), QStringLiteral("''"), QStringLiteral("'Kapanis'")}) {
        SCOPED_TRACE(stored.toStdString());
        storeDateChoice(stored);
        Tr_Adisyon& w = open();
        EXPECT_EQ(w.cxDBRadioGroup1->itemIndex(), -1);
        EXPECT_FALSE(w.cxDBRadioGroup1->button(0)->isChecked());
        EXPECT_FALSE(w.cxDBRadioGroup1->button(1)->isChecked());
        EXPECT_TRUE(w.OpenReportQuery()->sql().contains(QStringLiteral("KAPANIS_TARIHI BETWEEN")));
    }
}

// Each case stores a value that differs from the option it then clicks, so the click is always a
// real change.
TEST_F(SummaryReport, TheChosenOptionIsStoredAndCommittedOnCloseAndShownNextTime)
{
    struct Case {
        QString stored;
        int choose;
        QString expected;
    };
    const Case cases[] = {{QStringLiteral("null"), 1, kClosing}, {QStringLiteral("'Kapanış'"), 0, kOpening}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        storeDateChoice(c.stored);
        // ModifiedState is cleared first, so the 2 checked after the click can only come from
        // choosing the option.
        ModifiedState = 0;
        ui::ModalHookScope hook([&](QDialog& shown) {
            auto& w = static_cast<Tr_Adisyon&>(shown);
            // A tap on the option's circle.
            QRadioButton* option = w.cxDBRadioGroup1->button(c.choose);
            // The click lands at x = 10, halfway down, which falls on the option's circle.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(10, option->height() / 2));
            EXPECT_EQ(ModifiedState, 2);
            EXPECT_EQ(dm->T_Ayarlar->state(), db::DatasetState::Edit);
            // Çıkış closes the window. The checks after showModal then show that the edited
            // settings row was posted and committed.
            QTest::mouseClick(w.cxButton2, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
        });
        ui::showModal<Tr_Adisyon>(nullptr);
        EXPECT_EQ(ModifiedState, 0);
        EXPECT_EQ(dm->T_Ayarlar->state(), db::DatasetState::Browse);
        // Seen from another connection: committed.
        EXPECT_EQ(storedDateChoice(), c.expected);

        // A new window reads the committed choice and selects the option just clicked.
        Tr_Adisyon next;
        EXPECT_EQ(next.cxDBRadioGroup1->itemIndex(), c.choose);
    }
}

// With no option clicked and ModifiedState at 0, closing commits nothing. The pending 'Bekleyen'
// update therefore stays invisible from outside, and 'Masa 1' is read.
TEST_F(SummaryReport, ClosingWithoutAChoiceWritesAndCommitsNothing)
{
    leaveWorkUncommitted();
    ui::ModalHookScope hook([](QDialog& shown) { shown.close(); });
    ui::showModal<Tr_Adisyon>(nullptr);
    EXPECT_EQ(ModifiedState, 0);
    EXPECT_EQ(dm->T_Ayarlar->state(), db::DatasetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select MASA_ADI from MASA where MASA_ID = 1")).toString(),
              QStringLiteral("Masa 1"));
}

TEST_F(SummaryReport, ClosingWhileOtherInputIsPendingPostsTheSettingsRowAndCommits)
{
    leaveWorkUncommitted();
    // ModifiedState set to 2 by hand stands for input still waiting to be saved, so closing posts
    // and commits.
    ModifiedState = 2;
    ui::ModalHookScope hook([](QDialog& shown) { shown.close(); });
    ui::showModal<Tr_Adisyon>(nullptr);
    EXPECT_EQ(ModifiedState, 0);
    EXPECT_EQ(dm->T_Ayarlar->state(), db::DatasetState::Browse);
    // The demo settings row already chose the closing time, so the posted row keeps Kapanış.
    EXPECT_EQ(storedDateChoice(), kClosing);
    // The commit covers the whole shared transaction, so the unrelated pending update becomes
    // visible as 'Bekleyen'.
    EXPECT_EQ(value(QStringLiteral("select MASA_ADI from MASA where MASA_ID = 1")).toString(),
              QStringLiteral("Bekleyen"));
}

}  // namespace
