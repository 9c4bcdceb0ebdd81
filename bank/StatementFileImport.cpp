/*
 * Recognises a statement file for import. It tries the XML reader first and the text layouts next,
 * and keeps only what the chosen path needs. ReadRecognisedStatement later reads the items by the
 * stored format and code. A failure on either path is kept as message text instead of being
 * thrown, so the caller can show it and still get the result of the other path.
 */
#include "bank/StatementFileImport.h"

#include "bank/StatementMessages.h"
#include "bank/TextLayoutDetect.h"
#include "bank/TextStatementReader.h"

RecognisedStatementFile RecogniseStatementFile(const QString &path, const BankAccountFinder &findAccount)
{
    RecognisedStatementFile file;
    std::optional<XmlStatementDocument> xml;
    try {
        xml = XmlStatementDocument::load(path);
    } catch (const StatementReadingStopped &refused) {
        file.xmlFailure = QString::fromStdString(refused.what());
    }
    if (xml) {
        try {
            file.xmlHeader = ReadXmlHeader(*xml, findAccount);
        } catch (const std::exception &e) {
            file.xmlHeader = {};
            file.xmlFailure = QString::fromUtf8(e.what());
        }
        // Only a recognised kind keeps the document and returns at once. Otherwise the header's
        // fault is kept and the header is cleared before the text layouts are tried.
        if (file.xmlHeader.kind != xml_statement_kinds::kUnrecognised) {
            file.format = RecognisedStatementFile::Format::Xml;
            file.code = file.xmlHeader.kind;
            file.xml = std::move(xml);
            return file;
        }
        // A refused header changes nothing in the statement being edited.
        file.xmlHeaderFault = file.xmlHeader.fault;
        file.xmlHeader = {};
    }
    try {
        if (std::optional<StatementTextFile> text = StatementTextFile::load(path)) {
            const int layout = DetectTextFormat(*text);
            // A recognised layout with a NUL byte is refused and format stays Unrecognised. An
            // unrecognised layout leaves no message at all.
            if (layout != kUnrecognisedLayout && text->lineWithNul() > 0) {
                file.textFailure = statement_messages::UnfitCharacter(text->lineWithNul(), 0);
            } else if (layout != kUnrecognisedLayout) {
                file.format = RecognisedStatementFile::Format::Text;
                file.code = layout;
                file.text = std::move(text);
            }
        }
    } catch (const std::exception &) {
        // Not a text statement either.
    }
    return file;
}

StatementReading ReadRecognisedStatement(const RecognisedStatementFile &file, const QDate &statementDate)
{
    switch (file.format) {
    case RecognisedStatementFile::Format::Xml:
        return ReadXmlItems(*file.xml, file.code, statementDate);
    case RecognisedStatementFile::Format::Text:
        return ReadTextItems(*file.text, file.code, statementDate);
    // An unrecognised file reads as an empty StatementReading.
    default:
        return {};
    }
}

QString UnrecognisedStatementFileMessage()
{
    return QStringLiteral("Nem sikerült felismerni a file-t!\r\nA bankonként következő fomátumok támogatottak:\r\n"
                          "OTP: XML, CSV\r\nErste: CSV\r\nUnicredit: XML, CSV\r\nTakarékszövetkezet: XML\r\n"
                          "Duna Takarék: CSV\r\nRaiffeisen: CSV\r\nMKB: CSV\r\nBudapest Bank: CSV\r\nKH: CSV\r\nCIB: CSV");
}
