/*
 * Builds the resolution dialog: the two dates, the title and number, four share boxes each
 * followed by a unit label, the resolution text and its execution. setMode sets the tag and
 * whether anything can be edited, setInput fills the fields, and input() reads them back into a
 * ResolutionInput, turning a blank date box into an invalid QDate. The event filter checks each
 * share box when the user tabs or clicks out of it. Before either save button closes through
 * CloseSaved, CheckResolution checks the whole input again. "Nyomtatás" previews the same input as
 * a sheet carrying the estate's name and agent.
 */
#include "register/ui/frmUjHatarozat.h"

#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/StorableText.h"
#include "core/ui/FormTag.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/SavingDialog.h"
#include "register/ResolutionReports.h"
#include "core/ui/WindowParts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A date box shows its minimum as blank: that is "no date".
const QDate kNoDate(1900, 1, 1);

// The box cannot go below its minimum date, and at the minimum it shows the blank special text, so
// 1900-01-01 stands for an empty date.
QDateEdit *DateBox(QWidget *parent, const char *name)
{
    QDateEdit *box = MakeDateBox(parent, name);
    box->setMinimumDate(kNoDate);
    box->setSpecialValueText(QStringLiteral(" "));
    return box;
}

void SetDate(QDateEdit *box, const QDate &date)
{
    // An invalid date becomes the minimum, so the box shows blank instead of keeping the previous
    // date.
    box->setDate(date.isValid() ? date : kNoDate);
}

QDate DateOf(const QDateEdit *box)
{
    // A box at 1900-01-01 gives an invalid QDate; any other date is returned as it is.
    return box->date() == kNoDate ? QDate() : box->date();
}

// A memo that takes at most maxLength characters, as the column holds.
QPlainTextEdit *Memo(QWidget *parent, const char *name, int maxLength)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        const QString kept = CutToWidth(text, maxLength);
        // setPlainText below emits textChanged again, and that second pass returns here once the
        // text fits.
        if (kept.size() == text.size())
            return;
        memo->setPlainText(kept);
        // setPlainText leaves the cursor at the start; moving it to the end lets typing continue
        // where it was cut.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

// Focus moves that count as the user leaving a box.
bool LeftByUser(Qt::FocusReason reason)
{
    // Window activation, popups and OtherFocusReason are left out, so neither the error box nor
    // the filter's own refocus starts another check.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

TfrmUjHatarozat::TfrmUjHatarozat(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmUjHatarozat"));
    auto edit = [this](const char *name, int maxLength) {
        QLineEdit *e = MakeEdit(this, name);
        // A length of 0 means no limit; the share boxes are made this way.
        if (maxLength > 0)
            SetMaxCharacters(e, maxLength);
        return e;
    };
    dateKozgy = DateBox(this, "dateKozgy");
    txtNev = edit("txtNev", kResolutionTitleLength);
    txtHatSzam = edit("txtHatSzam", kResolutionNumberLength);
    dateErv = DateBox(this, "dateErv");
    for (int i = 0; i < kShareCount; ++i) {
        ratios[i] = edit(QStringLiteral("ratio%1").arg(i + 1).toLatin1().constData(), 0);
        // The filter lets eventFilter see each share box lose focus.
        ratios[i]->installEventFilter(this);
        // The label starts with the unit known at construction; showEvent sets it again, since
        // setShareUnit only stores the string.
        unitLabels[i] = new QLabel(m_shareUnit, this);
        unitLabels[i]->setObjectName(QStringLiteral("lblMe%1").arg(i + 1));
    }
    txtSzoveg = Memo(this, "txtSzoveg", kResolutionTextLength);
    txtVegrehajtas = Memo(this, "txtVegrehajtas", kResolutionExecutionLength);
    txtVegrehajtas->setMaximumHeight(70);

    auto button = [this](const char *name, const char *caption) {
        QPushButton *b = MakeButton(this, name, caption);
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("btnOK", "Rögzít");
    btnOKNext = button("btnOKNext", "Rögzít");
    btnCancel = button("btnCancel", "Mégse");
    btnAlbetetList = button("btnAlbetetList", "Nyomtatás");

    auto *grid = new QGridLayout;
    int line = 0;
    // Each row puts its label, aligned to the top, in column 0, the field in column 1 and an
    // optional widget in column 2, then advances the shared row counter.
    auto addRow = [&](const char *label, QWidget *field, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), line, 0, Qt::AlignTop);
        grid->addWidget(field, line, 1);
        if (after)
            grid->addWidget(after, line, 2);
        ++line;
    };
    addRow("Közgyűlés időpontja:", dateKozgy);
    addRow("Napirendi pont címe:", txtNev);
    addRow("Határozat száma:", txtHatSzam);
    addRow("Érvényeség kezdete:", dateErv);
    const char *shareLabels[kShareCount] = {"Jelenlévők aránya:", "Igen szavazat:", "Nem szavazat:", "Tartózkodott:"};
    for (int i = 0; i < kShareCount; ++i)
        addRow(shareLabels[i], ratios[i], unitLabels[i]);
    addRow("Határozat:", txtSzoveg);
    addRow("Végrehajtás:", txtVegrehajtas);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAlbetetList);
    buttons->addStretch();
    for (QPushButton *b : {btnOK, btnOKNext, btnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    FitWindow(this, QSize(620, 560));

    // 1 saves, 4 saves and goes on, 2 cancels without checks.
    connect(btnOK, &QPushButton::clicked, this, [this] { save(1); });
    connect(btnOKNext, &QPushButton::clicked, this, [this] { save(4); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnAlbetetList, &QPushButton::clicked, this, &TfrmUjHatarozat::btnAlbetetListClick);
}

void TfrmUjHatarozat::setMode(int tag)
{
    SetFormTag(this, tag);
    setWindowTitle(tag == 1   ? QStringLiteral("Közgyűlési határozat hozzáadása")
                   : tag == 3 ? QStringLiteral("Közgyűlési határozat megtekintése")
                              : QStringLiteral("Közgyűlési határozat módosítása"));
    // Tag 3 disables every input and both save buttons, while "Mégse" and "Nyomtatás" stay usable
    // so a viewed resolution can still be printed and closed.
    const bool editable = tag != 3;
    for (QWidget *field : std::initializer_list<QWidget *>{dateKozgy, txtNev, txtHatSzam, dateErv, txtSzoveg,
                                                           txtVegrehajtas, btnOK, btnOKNext})
        field->setEnabled(editable);
    for (QLineEdit *ratio : ratios)
        ratio->setEnabled(editable);
}

void TfrmUjHatarozat::setInput(const ResolutionInput &input)
{
    SetDate(dateKozgy, input.meetingDate);
    txtNev->setText(input.title);
    txtHatSzam->setText(input.number);
    SetDate(dateErv, input.validFrom);
    for (int i = 0; i < kShareCount; ++i)
        ratios[i]->setText(input.shares[i]);
    txtSzoveg->setPlainText(input.text);
    txtVegrehajtas->setPlainText(input.execution);
}

ResolutionInput TfrmUjHatarozat::input() const
{
    ResolutionInput input;
    input.meetingDate = DateOf(dateKozgy);
    input.title = txtNev->text();
    input.number = txtHatSzam->text();
    input.validFrom = DateOf(dateErv);
    for (int i = 0; i < kShareCount; ++i)
        input.shares[i] = ratios[i]->text();
    input.text = txtSzoveg->toPlainText();
    input.execution = txtVegrehajtas->toPlainText();
    return input;
}

report::Document TfrmUjHatarozat::sheetReport() const
{
    // Built from input(), so the print shows unsaved edits as they stand in the dialog.
    return BuildResolutionSheet(input(), m_shareUnit,
                                {m_context.estateValues().name, m_context.settings().estateAgent});
}

void TfrmUjHatarozat::btnAlbetetListClick()
{
    PreviewReport(sheetReport(), this);
}

void TfrmUjHatarozat::showEvent(QShowEvent *event)
{
    for (QLabel *label : unitLabels)
        label->setText(m_shareUnit);
    QDialog::showEvent(event);
    // Focus is set only on a show started by the program, and only when the title is editable, so
    // view mode and re-exposing the window leave focus alone.
    if (!event->spontaneous() && txtNev->isEnabled())
        txtNev->setFocus();
}

bool TfrmUjHatarozat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving for "Mégse" is no reason to keep the user in the box.
        if (box && LeftByUser(reason) && QApplication::focusWidget() != btnCancel && !IsValidShare(box->text())) {
            ShowError(kShareFormatError);
            // The refocus is posted because setting focus inside a focus-out would be overridden
            // by the focus change still in progress; the box as context drops the call if it is
            // destroyed.
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        }
    }
    // The event is passed on, not consumed, so the focus change itself goes ahead.
    return QDialog::eventFilter(watched, event);
}

void TfrmUjHatarozat::keyPressEvent(QKeyEvent *event)
{
    // Esc does not throw away what was typed; the dialog is left with "Mégse".
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TfrmUjHatarozat::save(int result)
{
    // An empty result means the input passes; otherwise the message is shown and focus goes to the
    // title or the share box at fault, and the dialog stays open.
    if (const auto fault = CheckResolution(input())) {
        ShowError(fault->message);
        if (fault->field == ResolutionFault::Title)
            txtNev->setFocus();
        else if (fault->field == ResolutionFault::ShareBox)
            ratios[int(fault->share)]->setFocus();
        return;
    }
    // Closes with 1 or 4, as the button chose.
    CloseSaved(*this, result);
}
