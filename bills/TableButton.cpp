#include "TableButton.h"

#include "data/degiskenler.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QKeyEvent>

namespace {

// Amber: far from the free green and the occupied red of the settings.
const QColor kCurrentFrame(0xFF, 0xC4, 0x00);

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
    QPalette p = palette();
    if (face_)
        p.setColor(QPalette::Button, *face_);
    if (text_.isValid())
        p.setColor(QPalette::ButtonText, text_);
    setPalette(p);

    // Not every style paints a button face in the palette's colour; a style
    // sheet does, and a pressed table darkens so a finger sees the touch.
    const QColor face = face_.value_or(QApplication::palette(this).color(QPalette::Button));
    const QColor caption = text_.isValid() ? text_ : QApplication::palette(this).color(QPalette::ButtonText);
    QString sheet = QStringLiteral("QPushButton { background-color: %1; color: %2; border-radius: 4px; ")
                        .arg(face.name(), caption.name());
    if (current_)
        sheet += QStringLiteral("border: 6px solid %1; font-weight: bold; } ").arg(kCurrentFrame.name());
    else
        sheet += QStringLiteral("border: 1px solid %1; } ").arg(face.darker(150).name());
    sheet += QStringLiteral("QPushButton:pressed { background-color: %1; }").arg(face.darker(130).name());
    // The style's focus frame is not drawn on a styled face. The keys' table
    // gets a thin dashed frame, which no one takes for the current table's.
    if (!current_)
        sheet += QStringLiteral(" QPushButton:focus { border: 3px dashed %1; }").arg(caption.name());
    setStyleSheet(sheet);
}
