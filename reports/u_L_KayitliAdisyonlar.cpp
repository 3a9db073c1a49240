#include "u_L_KayitliAdisyonlar.h"

#include "data/degiskenler.h"
#include "data/u_dm.h"

#include "platform/db/AtomicUnit.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/QueryRows.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kValidBills = QStringLiteral("SELECT * FROM W_ADISYON WHERE IPTAL_ID = 1");
const QString kAllBills = QStringLiteral("SELECT * FROM W_ADISYON");
const QString kCancelledBills = QStringLiteral("SELECT * FROM  W_ADISYON WHERE IPTAL_ID = 2");
// The bill under the cursor, for qryAdisyon and the lines below.
const QString kCurrentBill = QStringLiteral("SELECT * FROM W_ADISYON WHERE ADISYON_ID = :ADISYON_ID");
const QString kBillKey = QStringLiteral("ADISYON_ID");
const QString kAmountFormat = QStringLiteral("###,###,##0.00");
const QString kUpperLayout = QStringLiteral("\\ini\\L_Adisyon.ini");
const QString kLowerLayout = QStringLiteral("\\ini\\L_AdisyonHareket.ini");

// A screenful of bills shows at once; the rest is read in slices short
// enough that the window keeps answering between them.
constexpr int kFirstRows = 200;
// The rest is read between the user's keys and taps in pieces of a few
// milliseconds, so a key never waits long behind the reading.
constexpr int kSliceRows = 500;
constexpr int kSliceMs = 8;

// Large enough for a finger on the counter's touch screen.
constexpr int kButtonHeight = 56;
constexpr int kButtonWidth = 170;

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPushButton* barButton(const QString& name, const QString& caption, QWidget* bar)
{
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    bar->layout()->addWidget(button);
    return button;
}

ui::DataGrid* makeGrid(const QString& name, const QString& viewName, const QString& accessibleName, QWidget* parent)
{
    auto* grid = new ui::DataGrid(parent);
    grid->setObjectName(name);
    grid->setAccessibleName(accessibleName);
    grid->view()->setObjectName(viewName);
    grid->view()->setAccessibleName(accessibleName);
    grid->setRowIndicatorVisible(true);
    grid->setHighContrast(true);
    grid->view()->verticalHeader()->setDefaultSectionSize(grid->view()->fontMetrics().height() + 8);
    return grid;
}

void attachMenu(ui::DataGrid* grid, QMenu* menu)
{
    QTableView* view = grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint& pos) { menu->popup(view->viewport()->mapToGlobal(pos)); });
    QHeaderView* header = view->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, menu,
                     [header, menu](const QPoint& pos) { menu->popup(header->mapToGlobal(pos)); });
}

}  // namespace

TL_KayitliAdisyonlar::TL_KayitliAdisyonlar(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("L_KayitliAdisyonlar"));
    setWindowTitle(QStringLiteral("Adisyon Kayıt Gezgini"));
    setWindowState(windowState() | Qt::WindowMaximized);
    buildControls();
    FormCreate();
}

TL_KayitliAdisyonlar::~TL_KayitliAdisyonlar()
{
    readTimer_->stop();
}

void TL_KayitliAdisyonlar::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(QStringLiteral("Komutlar"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Panel1->setFont(tahoma(15, true));
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(6);
    cxButton3 = barButton(QStringLiteral("cxButton3"), QStringLiteral("Geçerli Adisyonlar"), Panel1);
    cxButton2 = barButton(QStringLiteral("cxButton2"), QStringLiteral("İptal Adisyonları"), Panel1);
    cxButton1 = barButton(QStringLiteral("cxButton1"), QStringLiteral("Sil"), Panel1);
    cxButton4 = barButton(QStringLiteral("cxButton4"), QStringLiteral("İlk Kayıt"), Panel1);
    cxButton5 = barButton(QStringLiteral("cxButton5"), QStringLiteral("Son Kayıt"), Panel1);
    cxButton6 = barButton(QStringLiteral("cxButton6"), QStringLiteral("Çıkış"), Panel1);
    bar->addStretch();
    progressLabel_ = new QLabel(Panel1);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    progressLabel_->setAccessibleName(QStringLiteral("Okuma durumu"));
    progressLabel_->hide();
    bar->addWidget(progressLabel_);
    layout->addWidget(Panel1);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setChildrenCollapsible(false);
    cxSplitter1->setHandleWidth(20);
    // The grids take their row heights from the font they are created with.
    cxSplitter1->setFont(tahoma(17, false));
    layout->addWidget(cxSplitter1, 1);

    cxGrid1 = makeGrid(QStringLiteral("cxGrid1"), QStringLiteral("cxGrid1DBTableView1"),
                       QStringLiteral("Adisyonlar"), cxSplitter1);
    cxGrid1DBTableView1 = cxGrid1->view();
    designUpperList();
    cxGrid2 = makeGrid(QStringLiteral("cxGrid2"), QStringLiteral("cxGrid2DBTableView1"),
                       QStringLiteral("Adisyon satırları"), cxSplitter1);
    cxGrid2DBTableView1 = cxGrid2->view();
    designLowerList();
    cxSplitter1->setStretchFactor(0, 3);
    cxSplitter1->setStretchFactor(1, 2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    zelletir1 = PopupMenu1->addAction(QStringLiteral("Özelleştir"));
    zelletir1->setObjectName(QStringLiteral("zelletir1"));
    Kaydet1 = PopupMenu1->addAction(QStringLiteral("Kaydet"));
    Kaydet1->setObjectName(QStringLiteral("Kaydet1"));
    attachMenu(cxGrid1, PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    zelletir2 = PopupMenu2->addAction(QStringLiteral("Özelleştir"));
    zelletir2->setObjectName(QStringLiteral("zelletir2"));
    Kaydet2 = PopupMenu2->addAction(QStringLiteral("Kaydet"));
    Kaydet2->setObjectName(QStringLiteral("Kaydet2"));
    attachMenu(cxGrid2, PopupMenu2);

    readTimer_ = new QTimer(this);
    readTimer_->setInterval(0);
    connect(readTimer_, &QTimer::timeout, this, [this] { ui::guarded([this] { readMoreBills(); }); });

    using Self = TL_KayitliAdisyonlar;
    ui::connectGuarded(cxButton3, &QPushButton::clicked, this, &Self::cxButton3Click);
    ui::connectGuarded(cxButton2, &QPushButton::clicked, this, &Self::cxButton2Click);
    ui::connectGuarded(cxButton1, &QPushButton::clicked, this, &Self::cxButton1Click);
    ui::connectGuarded(cxButton4, &QPushButton::clicked, this, &Self::cxButton4Click);
    ui::connectGuarded(cxButton5, &QPushButton::clicked, this, &Self::cxButton5Click);
    ui::connectGuarded(cxButton6, &QPushButton::clicked, this, &Self::cxButton6Click);
    ui::connectGuarded(zelletir1, &QAction::triggered, this, &Self::zelletir1Click);
    ui::connectGuarded(Kaydet1, &QAction::triggered, this, &Self::Kaydet1Click);
    ui::connectGuarded(zelletir2, &QAction::triggered, this, &Self::zelletir2Click);
    ui::connectGuarded(Kaydet2, &QAction::triggered, this, &Self::Kaydet2Click);
}

void TL_KayitliAdisyonlar::designUpperList()
{
    // The columns of W_ADISYON in the view's order; widths of 0 follow the field.
    cxGrid1->setColumns({
        {QStringLiteral("ADISYON_ID"), {}, 0},
        {QStringLiteral("MASA_ID"), {}, 0},
        {QStringLiteral("ACIK_KAPALI"), {}, 0},
        {QStringLiteral("TURU_ID"), {}, 0},
        {QStringLiteral("TARIH"), {}, 190},
        {QStringLiteral("KAPANIS_TARIHI"), {}, 190},
        {QStringLiteral("TAHSILAT_ID"), {}, 0},
        {QStringLiteral("TUTAR"), {}, 120},
        {QStringLiteral("K_TUTAR"), QStringLiteral("KASA"), 120},
        {QStringLiteral("B_TUTAR"), QStringLiteral("BANKA"), 120},
        {QStringLiteral("ACIKLAMA"), {}, 220},
        {QStringLiteral("IPTAL_ID"), {}, 0},
        {QStringLiteral("ISKONTO"), {}, 120},
        {QStringLiteral("ARA_TUTAR"), {}, 120},
        {QStringLiteral("FIS_NO"), {}, 0},
        {QStringLiteral("MASA_ADI"), {}, 200},
        {QStringLiteral("TAHSILAT"), {}, 0},
    });
    cxGrid1->setFilterRowVisible(true);
    for (const char* field : {"TUTAR", "K_TUTAR", "B_TUTAR", "ISKONTO", "ARA_TUTAR"})
        cxGrid1->setFooterSum(QString::fromLatin1(field), kAmountFormat);

    // qryAdisyon lends the list its fields (types, formats) before any bill
    // is under the cursor.
    db::Dataset* bill = dm->qryAdisyon;
    if (!bill->active() || bill->sql() != kCurrentBill) {
        bill->close();
        bill->setSql(kCurrentBill);
        bill->setParam(kBillKey, QVariant());
        bill->open();
    }
    cxGrid1->setDataSource(dm->Ds_qryAdisyon);
    billRows_ = new ui::QueryRows(*dm->IBTransaction1, this);
    billRows_->setProgress([this](int rows) {
        // Someone needs every row now (a sort, a filter, a delete): the
        // screen says how far the reading got while the rest comes in.
        readTimer_->stop();
        reportProgress(rows);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    cxGrid1->setRowStore(billRows_);
    connect(cxGrid1->datasetModel(), &ui::DatasetModel::currentRowChanged, this,
            [this] { ui::guarded([this] { showCurrentBill(); }); });
}

void TL_KayitliAdisyonlar::designLowerList()
{
    cxGrid2->setColumns({
        {QStringLiteral("SN"), {}, 22},
        {QStringLiteral("STOK_KODU"), {}, 118},
        {QStringLiteral("STOK_ADI"), {}, 313},
        {QStringLiteral("CIKAN"), QStringLiteral("MIKTAR"), 0},
        {QStringLiteral("BIRIM"), {}, 80},
        {QStringLiteral("FIYAT"), {}, 0},
        {QStringLiteral("TUTAR"), {}, 93},
        {QStringLiteral("ISKONTO"), {}, 99},
        {QStringLiteral("ISKONTO_TUTAR"), {}, 141},
        {QStringLiteral("ARA_TUTAR"), {}, 153},
    });
    cxGrid2->setDataSource(dm->Ds_qryAH);
}

void TL_KayitliAdisyonlar::FormCreate()
{
    cxGrid1->restoreLayout(ProgramFile(kUpperLayout));
    cxGrid2->restoreLayout(ProgramFile(kLowerLayout));
    LoadBills(kValidBills);
    Panel1->setFocus();
}

void TL_KayitliAdisyonlar::LoadBills(const QString& sql)
{
    readTimer_->stop();
    lastProgressRows_ = 0;
    progressWasShown_ = false;
    progressLabel_->hide();
    loadClock_.start();
    billRows_->open(sql, kFirstRows);
    cxGrid1->goFirst();
    showCurrentBill();
    if (!billRows_->complete())
        readTimer_->start();
}

void TL_KayitliAdisyonlar::readMoreBills()
{
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    do {
        more = billRows_->readMore(kSliceRows);
    } while (more && slice.elapsed() < kSliceMs);
    if (!more)
        readTimer_->stop();
    reportProgress(billRows_->rowCount());
}

void TL_KayitliAdisyonlar::reportProgress(int rows)
{
    lastProgressRows_ = rows;
    if (!progressWasShown_ && loadClock_.elapsed() >= progressDelayMs_) {
        progressWasShown_ = true;
        progressLabel_->show();
    }
    if (progressWasShown_) {
        progressLabel_->setText(QStringLiteral("Adisyonlar okunuyor: %1").arg(QLocale().toString(rows)));
        progressLabel_->setVisible(!billRows_->complete());
    }
}

void TL_KayitliAdisyonlar::showCurrentBill()
{
    const int row = cxGrid1->datasetModel()->currentRow();
    const int keyColumn = billRows_->columnOf(kBillKey);
    const QVariant id = row >= 0 && keyColumn >= 0 ? billRows_->value(row, keyColumn) : QVariant();
    db::Dataset* bill = dm->qryAdisyon;
    if (bill->active() && bill->sql() == kCurrentBill && bill->param(kBillKey) == id)
        return;
    bill->close();
    bill->setSql(kCurrentBill);
    bill->setParam(kBillKey, id);
    // Its after-open handler opens the lines.
    bill->open();
}

QString TL_KayitliAdisyonlar::billsSelect() const
{
    return billRows_->sql();
}

bool TL_KayitliAdisyonlar::billsComplete() const
{
    return billRows_->complete();
}

void TL_KayitliAdisyonlar::cxButton3Click()
{
    LoadBills(kAllBills);
}

void TL_KayitliAdisyonlar::cxButton2Click()
{
    LoadBills(kCancelledBills);
}

void TL_KayitliAdisyonlar::cxButton1Click()
{
    // Only a bill the user can see is deleted: with no row shown (an empty
    // list, or a filter that hides every row) there is nothing to ask about.
    if (cxGrid1->shownRowOfCurrent() < 0)
        return;
    if (!ui::askYesNo(QStringLiteral("Adisyon kalıcı silinecek! Devam edilsin mi?"), QString(),
                      ui::MessageIcon::Warning))
        return;
    // The list is not read across the commit below.
    cxGrid1->datasetModel()->fetchAllRows();
    const int shown = cxGrid1->shownRowOfCurrent();
    const int row = cxGrid1->datasetRowAt(shown);
    const QVariant key = billRows_->value(row, billRows_->columnOf(kBillKey));
    if (shown < 0 || key.isNull())
        return;
    const qint64 billId = key.toLongLong();

    // The user saw the bill go: the deletion is permanent at once, and a
    // later discard elsewhere in the program cannot bring it back. The
    // database removes the bill's lines with it.
    {
        db::AtomicUnit unit(*dm->IBTransaction1, {});
        db::Statement remove(*dm->IBTransaction1);
        remove.setSql(QStringLiteral("delete from adisyon where adisyon_id = :adisyon_id"));
        remove.setParam(QStringLiteral("adisyon_id"), billId);
        remove.execute();
        unit.commit();
    }

    // Only that row leaves the list; the next one takes its place (the one
    // before it at the end of the list).
    billRows_->removeRow(row);
    cxGrid1->goToShownRow(std::min(shown, cxGrid1->shownRowCount() - 1));
    showCurrentBill();
}

void TL_KayitliAdisyonlar::cxButton4Click()
{
    cxGrid1->goFirst();
}

void TL_KayitliAdisyonlar::cxButton5Click()
{
    cxGrid1->goLast();
}

void TL_KayitliAdisyonlar::cxButton6Click()
{
    close();
}

void TL_KayitliAdisyonlar::zelletir1Click()
{
    cxGrid1->toggleCustomization();
}

void TL_KayitliAdisyonlar::zelletir2Click()
{
    cxGrid2->toggleCustomization();
}

void TL_KayitliAdisyonlar::Kaydet1Click()
{
    cxGrid1->saveLayout(ProgramFile(kUpperLayout));
}

void TL_KayitliAdisyonlar::Kaydet2Click()
{
    cxGrid2->saveLayout(ProgramFile(kLowerLayout));
}
