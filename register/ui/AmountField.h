#pragma once

#include "core/text/Decimal.h"

#include <QLineEdit>

#include <functional>

// A number field of the allocation window: shows its value formatted while not being
// edited and plainly while it is; a zero is drawn in the window's colour (invisible) until
// the field is clicked. Leaving the field with a changed number reports it through edited().
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const Decimal &)>;

    explicit AmountField(Formatter formatter, QWidget *parent = nullptr);

    const Decimal &value() const { return m_value; }
    // Shows a value (formatted unless the field is being edited).
    void setValue(const Decimal &value);
    // Takes the text as typed: a number that differs from the value shown is reported by
    // edited(); anything else puts the value back. Called on leaving the field and on Enter.
    void commitText();
    // Whether the text is drawn in the window's colour.
    bool zeroHidden() const;

signals:
    void edited(const Decimal &value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void display();
    void drawInvisible(bool invisible);

    Formatter m_formatter;
    Decimal m_value;
    QColor m_textColour;
    QString m_shown;       // the text last put in the field
    bool m_editing = false;
    bool m_clicked = false;
};
