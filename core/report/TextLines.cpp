#include "core/report/TextLines.h"

#include "core/text/NumberText.h"

#include <QTextBoundaryFinder>

namespace report {

namespace {

// Units are short words; longer ones after a number ("1112 Budapest") are words of their own.
constexpr qsizetype kLongestUnit = 5;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype DigitsAt(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - from;
}

// The runs of characters between blanks.
QList<TextSpan> Runs(QStringView text, qsizetype from, qsizetype to)
{
    QList<TextSpan> runs;
    for (qsizetype i = from; i < to;) {
        if (IsBreakingBlank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < to && !IsBreakingBlank(text[i]))
            ++i;
        runs.append({start, i});
    }
    return runs;
}

// Reads the words of a paragraph, a number with its separators and unit as one.
class WordReader {
public:
    explicit WordReader(QStringView text)
        : m_text(text)
        , m_runs(Runs(text, 0, text.size()))
    {
    }

    QList<TextSpan> words()
    {
        QList<TextSpan> words;
        for (qsizetype i = 0; i < m_runs.size(); ++i) {
            const qsizetype last = quantityEnd(i);
            words.append({m_runs[i].from, m_runs[last].to});
            i = last;
        }
        return words;
    }

private:
    QStringView run(qsizetype i) const { return m_text.sliced(m_runs[i].from, m_runs[i].to - m_runs[i].from); }

    // Whether run i follows run i - 1 after a single separator.
    bool joined(qsizetype i) const
    {
        return i > 0 && i < m_runs.size() && m_runs[i].from == m_runs[i - 1].to + 1
               && m_text[m_runs[i - 1].to] == QChar(kListThousandsSeparator);
    }

    // A sign, digits and decimals: whether the run is a number, and whether it may go on with
    // groups of thousands (a sign and up to three digits, no decimals).
    static bool isNumber(QStringView r, bool *grouped)
    {
        const qsizetype sign = r.startsWith(u'-') ? 1 : 0;
        const qsizetype digits = DigitsAt(r, sign);
        if (digits == 0)
            return false;
        qsizetype end = sign + digits;
        *grouped = digits <= 3 && end == r.size();
        if (end < r.size() && r[end] == QChar(kListDecimalSign)) {
            const qsizetype decimals = DigitsAt(r, end + 1);
            if (decimals == 0)
                return false;
            end += 1 + decimals;
        }
        return end == r.size();
    }

    // Three digits; the last group of a number also has its decimals.
    static bool isGroup(QStringView r, bool *last)
    {
        if (DigitsAt(r, 0) != 3)
            return false;
        *last = r.size() > 3;
        return r.size() == 3 || (r[3] == QChar(kListDecimalSign) && r.size() > 4 && DigitsAt(r, 4) == r.size() - 4);
    }

    // The last run of the number that starts at run i, or -1 when none does.
    qsizetype numberEnd(qsizetype i) const
    {
        if (i >= m_runs.size())
            return -1;
        bool grouped = false;
        if (!isNumber(run(i), &grouped))
            return -1;
        qsizetype last = i;
        bool decimals = false;
        while (grouped && !decimals && joined(last + 1) && isGroup(run(last + 1), &decimals))
            ++last;
        return last;
    }

    // The last run of the word that starts at run i: a number's with its unit, else run i.
    qsizetype quantityEnd(qsizetype i) const
    {
        const qsizetype number = numberEnd(i);
        if (number < 0 || !joined(number + 1))
            return qMax(i, number);
        const QStringView unit = run(number + 1);
        if (unit == u"/" && joined(number + 2)) {
            if (const qsizetype over = numberEnd(number + 2); over >= 0)
                return over;
        }
        const bool numeric = IsDigit(unit[0]) || (unit.size() > 1 && unit[0] == u'-' && IsDigit(unit[1]));
        if (!numeric && (unit.size() <= kLongestUnit || unit.startsWith(u'/')))
            return number + 1;
        return number;
    }

    QStringView m_text;
    QList<TextSpan> m_runs;
};

// Lays the words of a paragraph out on lines.
class LineBreaker {
public:
    LineBreaker(QStringView text, const LineFits &fits)
        : m_text(text)
        , m_fits(fits)
    {
    }

    QList<TextSpan> lines(const QList<TextSpan> &words)
    {
        for (const TextSpan &word : words)
            place(word, true);
        if (m_lineTo >= 0)
            m_lines.append({m_lineFrom, m_lineTo});
        return m_lines;
    }

private:
    bool fits(qsizetype from, qsizetype to) const { return m_fits(m_text.sliced(from, to - from)); }

    void endLine(qsizetype nextFrom)
    {
        if (m_lineTo >= 0)
            m_lines.append({m_lineFrom, m_lineTo});
        m_lineFrom = nextFrom;
        m_lineTo = -1;
    }

    void place(const TextSpan &word, bool mayHoldBlanks)
    {
        // On the line after what it holds (on the first line, after the blanks before the first word).
        if (fits(m_lineFrom, word.to)) {
            m_lineTo = word.to;
            return;
        }
        const bool alone = m_lineTo < 0 && m_lineFrom == word.from;
        endLine(word.from);
        if (!alone && fits(word.from, word.to)) {
            m_lineTo = word.to;
            return;
        }
        // Too wide on a line of its own: a number with its unit breaks at its blanks first.
        if (mayHoldBlanks) {
            const QList<TextSpan> parts = WordParts(m_text, word);
            if (parts.size() > 1) {
                for (const TextSpan &part : parts)
                    place(part, false);
                return;
            }
        }
        breakInside(word);
    }

    // As many characters on each line as fit, one at least; the last piece starts a line.
    void breakInside(const TextSpan &word)
    {
        QList<qsizetype> ends; // where a character (with its combining marks) ends
        for (const TextSpan &character : TextCharacters(m_text.sliced(word.from, word.to - word.from)))
            ends.append(word.from + character.to);
        qsizetype from = word.from;
        qsizetype first = 0; // index in ends of the first end after `from`
        while (first < ends.size()) {
            // The last end that fits, found by halving: one at least.
            qsizetype low = first, high = ends.size() - 1;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(from, ends[middle]))
                    low = middle;
                else
                    high = middle - 1;
            }
            if (low == ends.size() - 1) {
                m_lineFrom = from;
                m_lineTo = ends[low];
                return;
            }
            m_lines.append({from, ends[low]});
            from = ends[low];
            first = low + 1;
        }
    }

    QStringView m_text;
    const LineFits &m_fits;
    QList<TextSpan> m_lines;
    qsizetype m_lineFrom = 0;
    qsizetype m_lineTo = -1; // -1: the line holds no word yet
};

} // namespace

bool IsBreakingBlank(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp && c != u'\u2007' && c != u'\u202F';
}

QList<TextSpan> TextWords(QStringView paragraph)
{
    return WordReader(paragraph).words();
}

QList<TextSpan> WordParts(QStringView paragraph, const TextSpan &word)
{
    return Runs(paragraph, word.from, word.to);
}

QList<TextSpan> TextCharacters(QStringView text)
{
    QList<TextSpan> characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        characters.append({from, at});
        from = at;
    }
    return characters;
}

QList<TextSpan> BreakParagraph(QStringView paragraph, const LineFits &fits)
{
    const QList<TextSpan> words = TextWords(paragraph);
    if (words.isEmpty() || fits(paragraph.first(words.last().to)))
        return {{0, paragraph.size()}};
    return LineBreaker(paragraph, fits).lines(words);
}

QString BreakLines(const QString &text, const LineFits &fits)
{
    QString broken;
    bool breaks = false;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QStringView paragraph = QStringView(text).sliced(from, end - from);
        const QList<TextSpan> lines = BreakParagraph(paragraph, fits);
        breaks = breaks || lines.size() > 1;
        if (from > 0)
            broken += QLatin1Char('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                broken += QLatin1Char('\n');
            broken += paragraph.sliced(lines[i].from, lines[i].to - lines[i].from);
        }
        from = end + 1;
    }
    return breaks ? broken : text;
}

} // namespace report
