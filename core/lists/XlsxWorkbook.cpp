#include "core/lists/XlsxWorkbook.h"

#include "core/platform/FileUtils.h"

#include <QFile>

#include <cstdio>

PartWorkbook::PartWorkbook(const QString &fileName, const QString &sheetName)
    : m_fileName(fileName)
    , m_partName(fileName + QStringLiteral(".part"))
{
    QFile::remove(m_partName);
    // The writer opens the part when it closes the workbook, truncating what is there and
    // keeping its mode: made private first, it never holds the data open to others.
    if (!PreparePrivateFile(m_partName)) {
        m_error = QStringLiteral("cannot create %1").arg(m_partName);
        return;
    }
    m_workbook = workbook_new(QFile::encodeName(m_partName).constData());
    if (!m_workbook) {
        QFile::remove(m_partName);
        m_error = QStringLiteral("cannot create %1").arg(m_partName);
        return;
    }
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.toUtf8().constData());
    if (!m_sheet)
        m_error = QStringLiteral("invalid sheet name \"%1\"").arg(sheetName);
}

PartWorkbook::~PartWorkbook()
{
    if (m_workbook) {
        workbook_close(m_workbook);
        QFile::remove(m_partName);
    }
}

bool PartWorkbook::Finish()
{
    if (!m_workbook)
        return false;
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (closed != LXW_NO_ERROR) {
        QFile::remove(m_partName);
        m_error = QString::fromLatin1(lxw_strerror(closed));
        return false;
    }
    // rename() replaces an existing file in one step, so the old one is never lost.
    if (std::rename(QFile::encodeName(m_partName).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        QFile::remove(m_partName);
        m_error = QStringLiteral("cannot rename %1 to %2").arg(m_partName, m_fileName);
        return false;
    }
    return true;
}
