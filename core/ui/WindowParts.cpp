#include "core/ui/WindowParts.h"

#include "core/DataModule.h"
#include "core/ui/frmMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTableView *MakeRowGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

QLineEdit *MakeEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QDateEdit *MakeDateBox(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    edit->setCalendarPopup(true);
    return edit;
}

QLineEdit *MakeNumberBox(QWidget *parent, const char *name, int decimals)
{
    auto *edit = MakeEdit(parent, name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString fraction = decimals > 0 ? QStringLiteral("([.,]\\d{0,%1})?").arg(decimals) : QString();
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,15}") + fraction + QStringLiteral("$")), edit));
    return edit;
}

std::optional<Decimal> NumberBoxValue(const QLineEdit *box)
{
    QString text = box->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(text);
}

QLabel *MakeLabel(QWidget *parent, const char *caption, const char *name)
{
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QSqlDatabase EstateConnection()
{
    return dmPartner->connection(TdmPartner::dbEstate);
}

void AttachTypeAhead(QLineEdit *box, QTableView *grid, std::function<int()> column, Qt::CaseSensitivity sensitivity)
{
    QObject::connect(box, &QLineEdit::textChanged, grid, [grid, column = std::move(column), sensitivity](const QString &text) {
        if (text.isEmpty())
            return;
        const QAbstractItemModel *model = grid->model();
        const int c = column();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString().startsWith(text, sensitivity)) {
                grid->selectRow(r);
                grid->scrollTo(index);
                return;
            }
        }
    });
}

void FitWindow(QWidget *window, QSize wanted)
{
    // Never below what the window's controls need, never above the small screen.
    if (!wanted.isValid() || wanted.isEmpty())
        wanted = window->size();
    window->resize(wanted.expandedTo(window->minimumSizeHint()).boundedTo(kLargestWindowSize));
    QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!over || over == window)
        over = frmMain;
    QRect area = over && over != window ? over->frameGeometry() : QRect();
    QScreen *screen = over && over != window ? over->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty())
        area = available;
    if (area.isEmpty())
        return;
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(area.center());
    if (!available.isEmpty()) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    window->move(placed.topLeft());
}
