/*
 * Builds the diagnostic overlay's texts: a form count then one "name(tag)" line per form, and one
 * line per dataset open on the given connection; every line ends in a carriage return.
 */
#include "core/db/Diagnostics.h"

QString FormsOverlayText(const QList<QPair<QString, int>> &forms)
{
    QString text = QStringLiteral("Total:%1\r").arg(forms.size());
    for (const auto &[name, tag] : forms)
        text += QStringLiteral("%1(%2)\r").arg(name).arg(tag);
    return text;
}

QString DatasetsOverlayText(SharedDatasets &datasets, const QString &connection)
{
    QString text = connection + QStringLiteral(":\r");
    for (const QString &name : datasets.names()) {
        const SharedDataset &d = datasets.dataset(name);
        if (d.open && d.connectionName == connection)
            text += QStringLiteral("%1(%2)\r").arg(name).arg(d.tag);
    }
    return text;
}
