/*
 * Edits one Decimal: display() shows the formatter's text while idle and units::ValueText while
 * focused, and hides a zero until clicked. commitText parses typed text with units::ParseValue and
 * emits edited() only for a changed number.
 */
#include "register/ui/AmountField.h"

#include "register/Units.h"

#include <QFocusEvent>
#include <QPalette>

AmountField::AmountField(Formatter formatter, QWidget *parent)
    : QLineEdit(parent)
    , m_formatter(std::move(formatter))
    , m_textColour(palette().color(QPalette::Text))
{
    connect(this, &QLineEdit::returnPressed, this, &AmountField::commitText);
    display();
}

void AmountField::setValue(const Decimal &value)
{
    m_value = value;
    display();
}

void AmountField::commitText()
{
    // Comparing with m_shown skips parsing untouched text, so formatted text is never read back.
    if (text() != m_shown) {
        const std::optional<Decimal> typed = units::ParseValue(text());
        if (typed && *typed != m_value) {
            m_value = *typed;
            emit edited(m_value);
        }
    }
    display();
}

bool AmountField::zeroHidden() const
{
    return palette().color(QPalette::Text) == palette().color(QPalette::Window);
}

void AmountField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_editing = true;
    display();
    selectAll();
}

void AmountField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_editing = false;
    commitText();
    // Cleared after the commit so a zero hides again once the field is left.
    m_clicked = false;
    display();
}

void AmountField::mousePressEvent(QMouseEvent *event)
{
    m_clicked = true;
    drawInvisible(false);
    QLineEdit::mousePressEvent(event);
}

void AmountField::display()
{
    m_shown = m_editing ? units::ValueText(m_value) : m_formatter(m_value);
    setText(m_shown);
    drawInvisible(m_value.isZero() && !m_editing && !m_clicked);
}

void AmountField::drawInvisible(bool invisible)
{
    QPalette colours = palette();
    // m_textColour, taken from the palette at construction, restores the colour after a zero was
    // hidden.
    colours.setColor(QPalette::Text, invisible ? colours.color(QPalette::Window) : m_textColour);
    setPalette(colours);
}
