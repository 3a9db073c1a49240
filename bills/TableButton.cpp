#include "TableButton.h"

#include "data/degiskenler.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Amber: far from the free green and the occupied red of the settings.
const QColor kCurrentFrame(0xFF, 0xC4, 0x00);
constexpr int kCurrentFrameWidth = 6;

}  // namespace

TableButton::TableButton(QWidget* parent) : QPushButton(parent)
{
    // Tab and the arrow keys walk the tables, Space or Enter selects one; a
    // touch does not move the focus.
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
}

void TableButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// A new style sheet costs the button a fresh polish; the panel paints every
// button again whenever another terminal commits, mostly in the same colours.
void TableButton::setFaceColorValue(qint64 value)
{
    const QColor face = ui::colorFromValue(value);
    if (face_ == face)
        return;
    face_ = face;
    applyLook();
}

void TableButton::setTextColorValue(qint64 value)
{
    const QColor text = ui::colorFromValue(value);
    if (text_ == text)
        return;
    text_ = text;
    applyLook();
}

bool TableButton::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        const auto* change = static_cast<QDynamicPropertyChangeEvent*>(event);
        if (change->propertyName() == TableButtonFaceProperty) {
            const QVariant value = property(TableButtonFaceProperty);
            if (value.isValid())
                setFaceColorValue(value.toLongLong());
            return true;
        }
    }
    return QPushButton::event(event);
}

void TableButton::setCurrent(bool current)
{
    if (current_ == current)
        return;
    current_ = current;
    setAccessibleDescription(current ? QStringLiteral("Seçili masa") : QString());
    applyLook();
}

void TableButton::applyLook()
{
    // The palette carries the colours for anyone who asks the button; the
    // paint below draws them.
    QPalette p = palette();
    if (face_)
        p.setColor(QPalette::Button, *face_);
    if (text_.isValid())
        p.setColor(QPalette::ButtonText, text_);
    setPalette(p);
    update();
}

// Drawn here rather than by a style sheet: the panel paints sixty of these
// whenever it shows again, and a style sheet's polish and paint cost the
// counter far more than a few rectangles do. Not every style paints a face
// in the palette's colour either.
void TableButton::paintEvent(QPaintEvent*)
{
    const QColor face = face_.value_or(QApplication::palette(this).color(QPalette::Button));
    const QColor caption = text_.isValid() ? text_ : QApplication::palette(this).color(QPalette::ButtonText);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed table darkens, so a finger sees the touch.
    const QColor fill = isDown() ? face.darker(130) : face;
    QPen frame(face.darker(150), 1);
    if (current_)
        frame = QPen(kCurrentFrame, kCurrentFrameWidth);
    else if (hasFocus())
        // The keys' table gets a thin dashed frame, which no one takes for
        // the current table's.
        frame = QPen(caption, 3, Qt::DashLine);
    const qreal inset = frame.widthF() / 2;
    painter.setPen(frame);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);

    QFont captionFont = font();
    captionFont.setBold(current_);
    painter.setFont(captionFont);
    painter.setPen(caption);
    const int margin = current_ ? kCurrentFrameWidth : 3;
    painter.drawText(rect().adjusted(margin, margin, -margin, -margin), Qt::AlignCenter, text());
}
