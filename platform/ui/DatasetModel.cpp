#include "DatasetModel.h"

#include "ErrorHandler.h"
#include "QueryRows.h"
#include "TurkishText.h"

#include "platform/db/Conversions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>

namespace ui {

namespace {

// The text a cell offers for editing: the plain value, as the field reads it.
QString cellEditText(const QVariant& v, db::FieldType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case db::FieldType::Double:
    case db::FieldType::Scaled: return db::floatToText(v.toDouble());
    case db::FieldType::Timestamp: return db::dateTimeToText(v.toDateTime());
    case db::FieldType::Date: return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    case db::FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

const QString& emptyText()
{
    static const QString empty;
    return empty;
}

}  // namespace

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataSource(db::DataSource* source)
{
    QObject::disconnect(sourceConnection_);
    source_ = source;
    if (source_)
        sourceConnection_ = connect(source_, &db::DataSource::datasetChanged, this, &DatasetModel::attach);
    attach();
}

db::DataSource* DatasetModel::dataSource() const
{
    return source_;
}

db::Dataset* DatasetModel::dataset() const
{
    return dataset_;
}

void DatasetModel::attach()
{
    for (const auto& c : datasetConnections_)
        QObject::disconnect(c);
    datasetConnections_.clear();
    dataset_ = source_ ? source_->dataset() : nullptr;
    if (db::Dataset* d = dataset_) {
        // Over a store the dataset's own rows are not shown; only its fields
        // matter.
        const auto unlessStore = [this](auto handler) {
            return [this, handler](auto... args) {
                if (!store_)
                    (this->*handler)(args...);
            };
        };
        datasetConnections_ << connect(d, &db::Dataset::rowsReset, this, &DatasetModel::rowsReset)
                            << connect(d, &db::Dataset::rowInserted, this, unlessStore(&DatasetModel::rowInserted))
                            << connect(d, &db::Dataset::rowRemoved, this, unlessStore(&DatasetModel::rowRemoved))
                            << connect(d, &db::Dataset::rowUpdated, this, unlessStore(&DatasetModel::rowUpdated))
                            << connect(d, &db::Dataset::currentChanged, this, unlessStore(&DatasetModel::currentMoved))
                            << connect(d, &db::Dataset::stateChanged, this, unlessStore(&DatasetModel::stateChanged))
                            << connect(d, &QObject::destroyed, this, &DatasetModel::rowsReset);
    }
    rowsReset();
}

void DatasetModel::setRowStore(QueryRows* store)
{
    for (const auto& c : storeConnections_)
        QObject::disconnect(c);
    storeConnections_.clear();
    store_ = store;
    if (store) {
        storeConnections_ << connect(store, &QueryRows::reset, this, &DatasetModel::storeReset)
                          << connect(store, &QueryRows::rowsAppended, this, &DatasetModel::storeRowsAppended)
                          << connect(store, &QueryRows::rowAboutToBeRemoved, this,
                                     &DatasetModel::storeRowAboutToBeRemoved)
                          << connect(store, &QueryRows::rowRemoved, this, &DatasetModel::storeRowRemoved)
                          << connect(store, &QObject::destroyed, this, [this] { setRowStore(nullptr); });
        storeReset();
    } else {
        rowsReset();
    }
}

void DatasetModel::fetchAllRows()
{
    if (store_ && !store_->complete())
        store_->readAll();
}

void DatasetModel::mapStoreColumns()
{
    storeColumns_.assign(size_t(columns_.size()), -1);
    if (!store_)
        return;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        storeColumns_[size_t(i)] = store_->columnOf(columns_[i].field);
}

int DatasetModel::storeColumn(int column) const
{
    return store_ && column >= 0 && size_t(column) < storeColumns_.size() ? storeColumns_[size_t(column)] : -1;
}

void DatasetModel::storeReset()
{
    beginResetModel();
    count_ = store_->rowCount();
    current_ = count_ > 0 ? 0 : -1;
    resolveColumns();
    mapStoreColumns();
    folded_.clear();
    endResetModel();
    emit currentRowChanged(current_);
}

void DatasetModel::storeRowsAppended(int first, int last)
{
    beginInsertRows({}, first, last);
    count_ = last + 1;
    folded_.clear();
    endInsertRows();
    if (current_ < 0) {
        current_ = 0;
        emit currentRowChanged(current_);
    }
}

void DatasetModel::storeRowAboutToBeRemoved(int row)
{
    beginRemoveRows({}, row, row);
}

void DatasetModel::storeRowRemoved(int row)
{
    --count_;
    for (auto& texts : folded_) {
        if (!texts.empty())
            texts.erase(texts.begin() + row);
    }
    const bool wasCurrent = current_ == row;
    if (wasCurrent)
        current_ = -1;
    else if (current_ > row)
        --current_;
    endRemoveRows();
    if (wasCurrent)
        emit currentRowChanged(current_);
}

int DatasetModel::currentRow() const
{
    if (store_)
        return current_;
    db::Dataset* d = dataset_;
    return d && d->active() ? d->recNo() : -1;
}

void DatasetModel::setCurrentRow(int row)
{
    if (!store_) {
        if (db::Dataset* d = dataset_; d && d->active() && row != d->recNo())
            d->moveTo(row);
        return;
    }
    if (row < -1 || row >= count_ || row == current_)
        return;
    const int previous = current_;
    current_ = row;
    if (previous >= 0)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

void DatasetModel::setColumns(const QList<GridColumn>& columns)
{
    designed_ = columns;
    beginResetModel();
    resolveColumns();
    mapStoreColumns();
    folded_.clear();
    endResetModel();
    emit columnsChanged();
}

bool DatasetModel::resolveColumns()
{
    db::Dataset* d = dataset_;
    QList<GridColumn> columns = designed_;
    if (columns.isEmpty()) {
        if (d && d->active()) {
            for (db::Field* f : d->fields()) {
                if (f->visible())
                    columns.append(GridColumn(f->fieldName()));
            }
        } else {
            columns = columns_;  // a closed dataset keeps the columns it had
        }
    }
    bool changed = columns.size() != columns_.size();
    for (qsizetype i = 0; !changed && i < columns.size(); ++i)
        changed = columns[i].field.compare(columns_[i].field, Qt::CaseInsensitive) != 0;
    columns_ = columns;
    fields_.assign(size_t(columns_.size()), nullptr);
    for (qsizetype i = 0; i < columns_.size(); ++i)
        fields_[size_t(i)] = d ? d->findField(columns_[i].field) : nullptr;
    return changed;
}

void DatasetModel::rowsReset()
{
    db::Dataset* d = dataset_;
    if (store_) {
        // The dataset lends its fields: cells and captions may read
        // differently now, but the rows stay.
        std::vector<bool> bound;
        for (size_t i = 0; i < fields_.size(); ++i)
            bound.push_back(fieldAt(int(i)) != nullptr);
        const std::vector<db::Field*> before = fields_;
        const bool changed = resolveColumns();
        mapStoreColumns();
        bool rebound = before != fields_ || bound.size() != fields_.size();
        for (size_t i = 0; !rebound && i < fields_.size(); ++i)
            rebound = bound[i] != (fieldAt(int(i)) != nullptr);
        if (rebound && count_ > 0 && !columns_.isEmpty())
            emit dataChanged(index(0, 0), index(count_ - 1, int(columns_.size()) - 1));
        if (rebound && !columns_.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
        if (changed)
            emit columnsChanged();
        return;
    }
    beginResetModel();
    count_ = d && d->active() ? d->recordCount() : 0;
    current_ = d && d->active() ? d->recNo() : -1;
    const bool changed = resolveColumns();
    folded_.clear();
    endResetModel();
    if (changed)
        emit columnsChanged();
}

void DatasetModel::rowInserted(int row)
{
    insertingAt_ = row;
    beginInsertRows({}, row, row);
    insertingAt_ = -1;
    ++count_;
    if (current_ >= row)
        ++current_;
    for (size_t c = 0; c < folded_.size(); ++c) {
        if (!folded_[c].empty())
            folded_[c].insert(folded_[c].begin() + row, foldTurkish(displayText(row, int(c))));
    }
    endInsertRows();
}

void DatasetModel::rowRemoved(int row)
{
    removingAt_ = row;
    beginRemoveRows({}, row, row);
    removingAt_ = -1;
    --count_;
    if (current_ == row)
        current_ = -1;
    else if (current_ > row)
        --current_;
    for (auto& texts : folded_) {
        if (!texts.empty())
            texts.erase(texts.begin() + row);
    }
    endRemoveRows();
}

void DatasetModel::rowUpdated(int row)
{
    if (row < 0 || row >= count_)
        return;
    for (size_t c = 0; c < folded_.size(); ++c) {
        if (!folded_[c].empty())
            folded_[c][size_t(row)] = foldTurkish(displayText(row, int(c)));
    }
    if (!columns_.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DatasetModel::currentMoved(int row)
{
    const int previous = current_;
    current_ = row;
    if (previous >= 0 && previous < count_)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < count_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

void DatasetModel::stateChanged()
{
    if (current_ >= 0 && current_ < count_)
        emit headerDataChanged(Qt::Vertical, current_, current_);
}

int DatasetModel::columnOfField(const QString& fieldName) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i].field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString DatasetModel::fieldNameAt(int column) const
{
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

db::Field* DatasetModel::fieldAt(int column) const
{
    if (column < 0 || size_t(column) >= fields_.size())
        return nullptr;
    db::Field* f = fields_[size_t(column)];
    return f && f->index() >= 0 ? f : nullptr;
}

bool DatasetModel::isNumericColumn(int column) const
{
    db::Field* f = fieldAt(column);
    return f && f->isNumeric();
}

void DatasetModel::setEditable(bool editable)
{
    if (editable_ == editable)
        return;
    editable_ = editable;
    if (count_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(count_ - 1, int(columns_.size()) - 1), {});
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

int DatasetModel::datasetRow(int row) const
{
    if (insertingAt_ >= 0 && row >= insertingAt_)
        return row + 1;
    if (removingAt_ >= 0) {
        if (row == removingAt_)
            return -1;
        if (row > removingAt_)
            return row - 1;
    }
    return row;
}

QVariant DatasetModel::rawValue(int row, int column) const
{
    if (store_) {
        const int c = storeColumn(column);
        return c < 0 || row < 0 || row >= count_ ? QVariant() : store_->value(row, c);
    }
    db::Field* f = fieldAt(column);
    db::Dataset* d = dataset_;
    const int r = datasetRow(row);
    if (!f || !d || r < 0 || r >= d->recordCount())
        return {};
    return d->value(r, f->index());
}

QString DatasetModel::displayText(int row, int column) const
{
    db::Field* f = fieldAt(column);
    if (!f)
        return {};
    return db::Field::displayText(rawValue(row, column), f->type(), f->displayFormat());
}

void DatasetModel::ensureFolded(int column) const
{
    if (folded_.size() < size_t(columns_.size()))
        folded_.resize(size_t(columns_.size()));
    auto& texts = folded_[size_t(column)];
    if (!texts.empty() || count_ == 0)
        return;
    texts.reserve(size_t(count_));
    for (int r = 0; r < count_; ++r)
        texts.push_back(foldTurkish(displayText(r, column)));
}

const QString& DatasetModel::foldedText(int row, int column) const
{
    if (column < 0 || column >= columns_.size() || row < 0 || row >= count_)
        return emptyText();
    ensureFolded(column);
    return folded_[size_t(column)][size_t(row)];
}

double DatasetModel::numberAt(int row, int column) const
{
    const int c = storeColumn(column);
    if (c >= 0 && store_->isNumeric(c))
        return row < 0 || row >= count_ || store_->isNull(row, c) ? 0 : store_->number(row, c);
    const QVariant v = rawValue(row, column);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

double DatasetModel::sum(int column, const std::vector<int>& rows) const
{
    const int c = storeColumn(column);
    if (c >= 0 && store_->isNumeric(c))
        return store_->sum(c, rows);
    double total = 0;
    for (int row : rows)
        total += numberAt(row, column);
    return total;
}

namespace {

// A number typed into a filter cell, in the user's notation or the plain
// one; a separator typed last is still on its way to a decimal. A text that
// starts otherwise than a number does (",25") looks for the digits shown.
std::optional<double> typedNumber(QString text)
{
    text = text.trimmed();
    const qsizetype digit = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= digit || !text.at(digit).isDigit())
        return std::nullopt;
    while (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

constexpr qint64 kMsPerDay = 86400000;

}  // namespace

std::function<bool(int)> DatasetModel::filterMatcher(int column, const QString& text) const
{
    if (isNumericColumn(column)) {
        if (const std::optional<double> number = typedNumber(text)) {
            const double x = *number;
            const bool whole = fieldAt(column)->type() != db::FieldType::Double &&
                               fieldAt(column)->type() != db::FieldType::Scaled;
            // Amounts show two decimals: what reads the same matches.
            const int c = storeColumn(column);
            if (c >= 0 && store_->isNumeric(c)) {
                const QueryRows* store = store_;
                return [store, c, x, whole](int row) {
                    if (store->isNull(row, c))
                        return false;
                    const double y = store->number(row, c);
                    return whole ? y == x : std::abs(y - x) < 0.005;
                };
            }
            return [this, column, x, whole](int row) {
                const QVariant v = rawValue(row, column);
                if (!v.isValid() || v.isNull())
                    return false;
                const double y = whole || storeColumn(column) >= 0 ? numberAt(row, column) : v.toDouble();
                return whole ? y == x : std::abs(y - x) < 0.005;
            };
        }
    }
    const QString folded = foldTurkish(text);
    if (storeColumn(column) >= 0) {
        if (auto matcher = storeMatcher(column, folded))
            return matcher;
    }
    return [this, column, folded](int row) { return containsFolded(foldedText(row, column), folded); };
}

bool DatasetModel::filterNarrows(int column, const QString& before, const QString& after) const
{
    if (before.isEmpty())
        return true;
    if (isNumericColumn(column) && (typedNumber(before) || typedNumber(after)))
        return false;
    return foldTurkish(after).contains(foldTurkish(before));
}

std::function<bool(int)> DatasetModel::storeMatcher(int column, const QString& folded) const
{
    const int c = storeColumn(column);
    const QueryRows* store = store_;
    db::Field* f = fieldAt(column);
    if (store->isText(c)) {
        // Each distinct text is matched once, the texts of rows read after
        // the filter was typed when they first come.
        auto hits = std::make_shared<std::vector<char>>();
        return [store, c, hits, folded](int row) {
            if (store->isNull(row, c))
                return false;
            const quint32 id = store->textId(row, c);
            if (id >= hits->size()) {
                const QStringList& texts = store->distinctTexts(c);
                for (auto i = qsizetype(hits->size()); i < texts.size(); ++i)
                    hits->push_back(containsFolded(foldTurkish(texts[i]), folded));
            }
            return (*hits)[id] != 0;
        };
    }
    if (store->isLongText(c)) {
        // Each row its own text: folded as it is looked at, never kept.
        return [store, c, folded](int row) {
            return !store->isNull(row, c) && containsFolded(foldTurkish(store->value(row, c).toString()), folded);
        };
    }
    if (!f || f->type() != db::FieldType::Timestamp || !f->displayFormat().isEmpty() ||
        folded.contains(QLatin1Char(' ')))
        return {};
    // A moment reads as its day's text, a blank and its time's text: a
    // term without a blank matches one of the two, each worked out once.
    const QString midnight = QStringLiteral(" 00:00:00");
    const QDate probe(2024, 3, 15);
    if (!db::Field::displayText(QDateTime(probe, QTime(0, 0)), f->type(), {}).endsWith(midnight))
        return {};
    struct Texts {
        QHash<qint64, bool> days;
        std::vector<signed char> seconds = std::vector<signed char>(86400, -1);
        // Bills come in the order of their days: the day of the row before
        // is mostly the day of this one.
        qint64 lastDay = -1;
        bool lastDayHit = false;
    };
    auto cache = std::make_shared<Texts>();
    return [store, c, f, folded, cache, midnight](int row) {
        if (store->isNull(row, c))
            return false;
        const qint64 at = store->instant(row, c);
        const qint64 day = at / kMsPerDay;
        if (day != cache->lastDay) {
            auto known = cache->days.constFind(day);
            if (known == cache->days.constEnd()) {
                QString text =
                    db::Field::displayText(QDateTime(QDate::fromJulianDay(day), QTime(0, 0)), f->type(), {});
                text.chop(midnight.size());
                known = cache->days.insert(day, containsFolded(foldTurkish(text), folded));
            }
            cache->lastDay = day;
            cache->lastDayHit = *known;
        }
        if (cache->lastDayHit)
            return true;
        const int second = int((at % kMsPerDay) / 1000);
        signed char& hit = cache->seconds[size_t(second)];
        if (hit < 0)
            hit = QTime::fromMSecsSinceStartOfDay(second * 1000).toString(QStringLiteral("HH:mm:ss")).contains(folded);
        return hit > 0;
    };
}

std::vector<int> DatasetModel::textRanks(int column) const
{
    const int c = storeColumn(column);
    if (c < 0 || !store_->isText(c))
        return {};
    const QStringList& texts = store_->distinctTexts(c);
    std::vector<int> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(texts[a], texts[b]) < 0; });
    std::vector<int> ranks(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        ranks[size_t(order[i])] = int(i);
    return ranks;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::EditRole: {
        db::Field* f = fieldAt(index.column());
        return f ? cellEditText(rawValue(index.row(), index.column()), f->type()) : QString();
    }
    case Qt::TextAlignmentRole:
        if (isNumericColumn(index.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case RawValueRole: return rawValue(index.row(), index.column());
    default: return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::Dataset* d = dataset_;
    db::Field* f = fieldAt(index.column());
    const int row = datasetRow(index.row());
    return guarded([&] {
        if (d->recNo() != row)
            d->moveTo(row);
        if (!d->isEditing())
            d->edit();
        f->setValue(value);
    });
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    db::Field* f = fieldAt(index.column());
    if (editable_ && f && !f->readOnly() && !columns_[index.column()].readOnly && dataset_ && dataset_->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size())
            return {};
        const GridColumn& c = columns_[section];
        switch (role) {
        case Qt::DisplayRole: {
            if (!c.caption.isEmpty())
                return c.caption;
            db::Field* f = section < int(fields_.size()) ? fields_[size_t(section)] : nullptr;
            return f ? f->displayLabel() : c.field;
        }
        case FieldNameRole: return c.field;
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default: return {};
        }
    }
    if (section < 0 || section >= count_)
        return {};
    // The row indicator: where the dataset stands, and whether its row is
    // being edited or inserted.
    if (role == Qt::DisplayRole) {
        db::Dataset* d = dataset_;
        if (!d || section != current_)
            return QString();
        switch (d->state()) {
        case db::DatasetState::Edit: return QStringLiteral("✎");
        case db::DatasetState::Insert: return QStringLiteral("*");
        default: return QStringLiteral("▶");
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

}  // namespace ui
