/*
 * Checks the paragraph markup of a drawing note in both directions. On the writing side, settings
 * pass through computeIndents, and the resulting indents go into ParagraphTag and HeadingLine;
 * symbols of the row text are encoded separately. On the reading side, ParseParagraphTag takes one
 * line at a time and carries the numbering state and the continuation flag from line to line in a
 * ReadState. The round-trip test feeds written lines back to the reader, and the last tests cover
 * splitting a note into lines and the checks for a heading and for automatic numbering.
 */
#include "note/note_markup.h"
#include "core/zarn_error.h"

#include <QTest>

#include <cmath>

using namespace NoteMarkup;

// The test tables store their cells as QVariant, so these enums have to be registered before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(NoteMarkup::TagForm)
Q_DECLARE_METATYPE(NoteMarkup::NumberingState)

namespace {

const QLocale russian(QLocale::Russian, QLocale::Russia);
const QLocale cLocale = QLocale::c();
// Any name but "ru" gives the C locale. The two differ in the decimal separator, a comma against a
// point, which decides how fractional indents are written and which ones can be read.
QLocale localeNamed(const QString &name)
{
    return name == QLatin1String("ru") ? russian : cLocale;
}

// Only the two indents are set; the other settings keep their defaults.
Settings settingsOf(float paragraph, float indent)
{
    Settings s;
    s.paragraphIndent = paragraph;
    s.textIndent = indent;
    return s;
}

// "-" stands for a value the line does not give.
QString shown(std::optional<qint16> value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The indents 0 and 15 are the base indents that computeIndents gives for the paragraph and text
// indents -7 and 7, and 15 and 6.
const QString oldHeading = QStringLiteral("<PARA  indent=0 findent=0 number=off>Технические требования");
const QString newHeading = QStringLiteral("<PARA  indent=15 findent=0 number=off>Техническая характеристика");

}  // namespace

class TestNoteMarkup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void symbols_data()
    {
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QString>("noteText");

        QTest::newRow("plus-minus tolerance") << "±0,1"
                                              << "<MOD-PM>0,1";
        QTest::newRow("all three, every occurrence")
            << "¤20°±0,5 и ¤30°±1"
            << "<MOD-DIAM>20<MOD-DEG><MOD-PM>0,5 и <MOD-DIAM>30<MOD-DEG><MOD-PM>1";
        QTest::newRow("adjacent") << "±±°°¤¤"
                                  << "<MOD-PM><MOD-PM><MOD-DEG><MOD-DEG><MOD-DIAM><MOD-DIAM>";
        QTest::newRow("no symbols") << "Размеры для справок"
                                    << "Размеры для справок";
        QTest::newRow("empty") << ""
                               << "";
    }

    // One table serves both directions, so its rows hold only texts that survive encoding and
    // decoding unchanged. One-way cases have their own table below.
    void symbols()
    {
        QFETCH(QString, rowText);
        QFETCH(QString, noteText);
        QCOMPARE(EncodeSymbols(rowText), noteText);
        QCOMPARE(DecodeSymbols(noteText), rowText);
    }

    void decodingIsExactAndUnescaped_data()
    {
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<QString>("rowText");

        QTest::newRow("lower case is no code") << "<mod-pm><Mod-Deg>"
                                               << "<mod-pm><Mod-Deg>";
        QTest::newRow("incomplete code") << "<MOD-PM <MOD-DIAM"
                                         << "<MOD-PM <MOD-DIAM";
        // Nothing marks a code as typed by the user, so a literal MOD-DEG code in a row cannot be
        // told from an encoded degree sign and returns as the sign.
        QTest::newRow("a code typed in a row comes back as its symbol") << "<MOD-DEG>C"
                                                                        << "°C";
        // The inner code becomes ±, and the pieces left around it stay plain text.
        QTest::newRow("decoding does not build new codes") << "<MOD-<MOD-PM>DEG>"
                                                           << "<MOD-±DEG>";
    }

    void decodingIsExactAndUnescaped()
    {
        QFETCH(QString, noteText);
        QFETCH(QString, rowText);
        QCOMPARE(DecodeSymbols(noteText), rowText);
    }

    void indents_data()
    {
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<float>("indent");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("continuation");

        // With a paragraph of zero or more, the numbered indent is paragraph plus text indent, 15
        // + 6 = 21, the gap is the text indent, 6, the base is their difference, 15, and a
        // continuation starts at 0.
        QTest::newRow("По-новому") << 15.f << 6.f << "21"
                                   << "6"
                                   << "15"
                                   << "0";
        // With a negative paragraph the text indent alone is the numbered indent, so the base is 7
        // - 7 = 0, and a continuation takes the paragraph without its sign, 7.
        QTest::newRow("По-старому") << -7.f << 7.f << "7"
                                    << "7"
                                    << "0"
                                    << "7";
        QTest::newRow("zero paragraph counts as positive") << 0.f << 5.f << "5"
                                                           << "5"
                                                           << "0"
                                                           << "0";
        // A negative text indent stays negative in the gap: 15 - 7 = 8 for numbered rows, and 8 -
        // (-7) = 15 brings back the base.
        QTest::newRow("negative indent") << 15.f << -7.f << "8"
                                         << "-7"
                                         << "15"
                                         << "0";
        QTest::newRow("fractional paragraph") << 2.5f << 6.f << "8.5"
                                              << "6"
                                              << "2.5"
                                              << "0";
        // This row tells two sources apart that coincide at -7 and 7: the continuation indent is
        // 2.5, from the paragraph, and not 6, from the text indent.
        QTest::newRow("fractional negative paragraph") << -2.5f << 6.f << "6"
                                                       << "6"
                                                       << "0"
                                                       << "2.5";
        // In single precision 0.1 + 1000000 is 1000000.125, so the base indent
        // is 0.125; double arithmetic would give 0.1 back.
        QTest::newRow("single precision") << 0.1f << 1000000.f << "1000000"
                                          << "1000000"
                                          << "0.125"
                                          << "0";
    }

    void indents()
    {
        QFETCH(float, paragraph);
        QFETCH(float, indent);
        const Indents result = computeIndents(settingsOf(paragraph, indent));
        // Numbers are compared as formatted text, which drops digits beyond the written precision:
        // 1000000.125 has to appear as 1000000.
        QTEST(FormatMarkupNumber(result.numberedIndent, cLocale), "numbered");
        QTEST(FormatMarkupNumber(result.hangingGap, cLocale), "gap");
        QTEST(FormatMarkupNumber(result.baseIndent, cLocale), "base");
        QTEST(FormatMarkupNumber(result.continuationIndent, cLocale), "continuation");
    }

    // Every piece the composer writes, from the settings as the composer gets them.
    void writer_data()
    {
        QTest::addColumn<QString>("piece");  // heading, tag or prefix
        QTest::addColumn<TagForm>("form");
        QTest::addColumn<QString>("role");  // which derived indent the tag carries
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<float>("indent");
        QTest::addColumn<bool>("numberPoint");
        // The meaning of k depends on the piece: the mode flag for a heading, the start number for
        // a restart tag and the row's number for a prefix.
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        const auto tag = [](const char *name, TagForm form, const char *role, float paragraph, float indent, bool point,
                            int k, const char *locale, const QString &expected) {
            QTest::newRow(name) << "tag" << form << role << paragraph << indent << point << k << locale << expected;
        };
        // The form, the role and the period fill their columns so that all pieces share one table.
        // The role "base" does matter, since it picks the indent that goes into the heading.
        const auto heading = [](const char *name, int modeFlag, float paragraph, float indent, const char *locale,
                                const QString &expected) {
            QTest::newRow(name) << "heading" << TagForm::Unnumbered << "base" << paragraph << indent << false
                                << modeFlag << locale << expected;
        };
        // A prefix depends only on the number and the period. The zero indents, the plain form and
        // the empty role merely fill the columns.
        const auto prefix = [](const char *name, int k, bool point, const QString &expected) {
            QTest::newRow(name) << "prefix" << TagForm::Plain << "" << 0.f << 0.f << point << k << "C" << expected;
        };

        heading("По-старому heading", 0, -7, 7, "ru", "<PARA  indent=0 findent=0 number=off>Технические требования\r");
        // The tag carries the gap with a minus sign in front, so the first line hangs to the left
        // of the text: gap 7 gives findent=-7. The period setting decides between the formats $$.
        // and $$.
        tag("По-старому first numbered line", TagForm::Numbered, "numbered", -7, 7, true, 0, "ru",
            "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$.>");
        // A restart tag is the numbered tag with nstartNum added at the end, so the two have to
        // stay alike in their other attributes.
        tag("По-старому restart", TagForm::Restart, "numbered", -7, 7, true, 4, "ru",
            "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$. nstartNum=4>");
        tag("По-старому unnumbered at the top", TagForm::Unnumbered, "base", -7, 7, true, 0, "ru",
            "<PARA  indent=0 findent=0 number=off>");
        tag("По-старому unnumbered continuation", TagForm::Unnumbered, "continuation", -7, 7, true, 0, "ru",
            "<PARA  indent=7 findent=0 number=off>");
        // A plain tag has no number attribute at all. When read back it therefore leaves the
        // numbering state as it was, whereas number=off would change it.
        tag("По-старому plain numbered row", TagForm::Plain, "base", -7, 7, true, 0, "ru",
            "<PARA  indent=0 findent=0>");
        tag("По-старому plain arrow row", TagForm::Plain, "continuation", -7, 7, true, 0, "ru",
            "<PARA  indent=7 findent=0>");

        heading("По-новому heading", 0, 15, 6, "ru", "<PARA  indent=15 findent=0 number=off>Технические требования\r");
        heading("characteristics heading", 1, 15, 6, "C",
                "<PARA  indent=15 findent=0 number=off>Техническая характеристика\r");
        tag("По-новому numbered", TagForm::Numbered, "numbered", 15, 6, false, 0, "ru",
            "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>");
        tag("По-новому restart", TagForm::Restart, "numbered", 15, 6, false, 12, "ru",
            "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$ nstartNum=12>");
        tag("По-новому unnumbered at the top", TagForm::Unnumbered, "base", 15, 6, false, 0, "ru",
            "<PARA  indent=15 findent=0 number=off>");
        tag("По-новому unnumbered continuation", TagForm::Unnumbered, "continuation", 15, 6, false, 0, "ru",
            "<PARA  indent=0 findent=0 number=off>");
        tag("По-новому plain numbered row", TagForm::Plain, "base", 15, 6, false, 0, "ru",
            "<PARA  indent=15 findent=0>");
        tag("По-новому plain arrow row", TagForm::Plain, "continuation", 15, 6, false, 0, "ru",
            "<PARA  indent=0 findent=0>");

        // The minus sign is put in front of the formatted gap without looking at its sign, so a
        // gap of -7 gives --7. The reader has a matching case that treats such a findent as not
        // given.
        tag("negative indent gives two minus signs", TagForm::Numbered, "numbered", 15, -7, true, 0, "ru",
            "<PARA  indent=8 findent=--7 number=on ntype=1 nformat=$$.>");
        tag("restart at 100", TagForm::Restart, "numbered", 15, 6, true, 100, "C",
            "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$. nstartNum=100>");
        tag("negative restart number", TagForm::Restart, "numbered", 15, 6, true, -3, "C",
            "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$. nstartNum=-3>");

        // The decimal separator inside the tag follows the locale: the same 2.5 is written 2,5
        // under Russian settings and 2.5 under C.
        heading("fractional paragraph, comma", 0, 2.5f, 6, "ru",
                "<PARA  indent=2,5 findent=0 number=off>Технические требования\r");
        heading("fractional paragraph, point", 0, 2.5f, 6, "C",
                "<PARA  indent=2.5 findent=0 number=off>Технические требования\r");
        // The sum 2.5 + 6.5 is whole and is written as 9, without a separator or zeros, while the
        // gap keeps its fraction.
        tag("fractional numbered, comma", TagForm::Numbered, "numbered", 2.5f, 6.5f, true, 0, "ru",
            "<PARA  indent=9 findent=-6,5 number=on ntype=1 nformat=$$.>");
        tag("fractional plain, point", TagForm::Plain, "base", 2.5f, 6, false, 0, "C", "<PARA  indent=2.5 findent=0>");
        tag("fractional continuation, comma", TagForm::Unnumbered, "continuation", -2.5f, 6, false, 0, "ru",
            "<PARA  indent=2,5 findent=0 number=off>");

        // A one-digit number is followed by three blanks and a longer one by a single blank,
        // whether or not there is a period. The change comes between 9 and 10, and 100 is treated
        // like 10.
        prefix("one digit with period", 1, true, "1.   ");
        prefix("nine with period", 9, true, "9.   ");
        prefix("ten with period", 10, true, "10. ");
        prefix("one digit without period", 7, false, "7   ");
        prefix("two digits without period", 12, false, "12 ");
        prefix("hundred", 100, true, "100. ");
    }

    void writer()
    {
        QFETCH(QString, piece);
        QFETCH(TagForm, form);
        QFETCH(QString, role);
        QFETCH(float, paragraph);
        QFETCH(float, indent);
        QFETCH(bool, numberPoint);
        QFETCH(int, k);
        QFETCH(QString, locale);

        const Indents in = computeIndents(settingsOf(paragraph, indent));
        // Any role other than the two named here means the base indent, including the empty role
        // of the prefix rows.
        const float value = role == QLatin1String("numbered") ? in.numberedIndent
            : role == QLatin1String("continuation")           ? in.continuationIndent
                                                              : in.baseIndent;
        QString actual;
        if (piece == QLatin1String("heading"))
            actual = HeadingLine(k == 0 ? NoteMode::requirements() : NoteMode::characteristics(), value,
                                 localeNamed(locale));
        else if (piece == QLatin1String("prefix"))
            actual = manualNumberPrefix(qint16(k), numberPoint);
        else
            actual = ParagraphTag(form, numberPoint, value, in.hangingGap, qint16(k), localeNamed(locale));
        QTEST(actual, "expected");
    }

    void reader_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<QString>("locale");
        // The "before" columns hold what the previous line left behind. Many rows start from
        // values opposite to the expected ones, so that a result merely carried over would be
        // noticed.
        QTest::addColumn<NumberingState>("before");
        QTest::addColumn<bool>("continuationBefore");
        QTest::addColumn<NumberingState>("state");
        QTest::addColumn<QString>("indent");
        QTest::addColumn<QString>("findent");
        QTest::addColumn<bool>("continuation");
        QTest::addColumn<QString>("text");

        const auto N = NumberingState::Numbered;
        const auto U = NumberingState::Unnumbered;
        const auto R = NumberingState::Restart;

        QTest::newRow("По-старому heading") << oldHeading << -7.f << "ru" << N << true << U << "0"
                                            << "0" << false << "Технические требования";
        QTest::newRow("По-новому heading") << newHeading << 15.f << "ru" << N << false << U << "15"
                                           << "0" << false << "Техническая характеристика";
        QTest::newRow("По-старому numbered") << "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$.>Первое"
                                             << -7.f << "ru" << U << false << N << "7"
                                             << "-7" << true << "Первое";
        QTest::newRow("По-новому numbered") << "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>Первое" << 15.f
                                            << "ru" << U << true << N << "21"
                                            << "-6" << false << "Первое";
        // A written restart tag switches numbering on; nstartNum is the host's business.
        QTest::newRow("written restart tag reads as numbered")
            << "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$. nstartNum=4>Четвёртое" << -7.f << "ru" << U
            << false << N << "7"
            << "-7" << true << "Четвёртое";
        QTest::newRow("number=restart") << "<PARA  indent=21 findent=-6 number=restart>x" << 15.f << "C" << U << false
                                        << R << "21"
                                        << "-6" << false << "x";
        // The number attribute is looked for in the whole line, row text included, and off
        // outranks on. The words in this row's text therefore switch its numbering off.
        QTest::newRow("number=off in the text beats number=on in the tag")
            << "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>Режим number=off" << 15.f << "ru" << U << false
            << U << "21"
            << "-6" << false << "Режим number=off";
        // The order of precedence is restart, then off, then on, wherever each stands in the line.
        // The indent of 0 under a positive paragraph also makes the line a continuation.
        QTest::newRow("restart beats off")
            << "<PARA  indent=0 number=restart findent=0 number=off>x" << 15.f << "C" << N << false << R << "0"
            << "0" << true << "x";
        QTest::newRow("tag without number attribute keeps the state")
            << "<PARA  indent=15 findent=0>x" << 15.f << "C" << R << true << R << "15"
            << "0" << false << "x";
        QTest::newRow("single blank after <PARA")
            << "<PARA indent=15 findent=0 number=off>x" << 15.f << "C" << N << false << U << "15"
            << "0" << false << "x";
        // The search for "indent=" also matches the end of "findent=". With findent first, its -6
        // is taken as the indent, and the later indent=21 is never reached.
        QTest::newRow("findent first: its tail is the indent")
            << "<PARA findent=-6 number=on indent=21>x" << 15.f << "C" << U << false << N << "-6"
            << "-6" << false << "x";
        // The same match gives both values here: the only number in the tag is read as findent and
        // as indent, and an indent of 0 makes the line a continuation.
        QTest::newRow("only findent") << "<PARA findent=0>x" << 15.f << "C" << U << false << U << "0"
                                      << "0" << true << "x";
        // A tag without an indent clears the continuation flag, whatever the sign of the
        // paragraph. Only a line without a tag keeps the flag.
        QTest::newRow("no indent, positive paragraph") << "<PARA number=on>x" << 15.f << "C" << U << true << N << "-"
                                                       << "-" << false << "x";
        QTest::newRow("no indent, negative paragraph") << "<PARA number=on>x" << -7.f << "C" << U << true << N << "-"
                                                       << "-" << false << "x";
        // An untagged line inherits both parts of the carried state. Restart serves as the
        // starting value because no other step would produce it here.
        QTest::newRow("untagged line keeps the state") << "Просто текст" << 15.f << "C" << R << true << R << "-"
                                                       << "-" << true << "Просто текст";
        QTest::newRow("untagged line is decoded") << "<MOD-PM>0,1" << 15.f << "C" << N << false << N << "-"
                                                  << "-" << false << "±0,1";
        QTest::newRow("lower-case tag is text")
            << "<para  indent=5 findent=0 number=on>x" << 15.f << "C" << U << false << U << "-"
            << "-" << false << "<para  indent=5 findent=0 number=on>x";
        // The value abc would be an error inside a tag, so this row also shows that untagged text
        // is not searched for an indent.
        QTest::newRow("indent= in untagged text is not read")
            << "размер indent=abc" << 15.f << "C" << U << false << U << "-"
            << "-" << false << "размер indent=abc";
        QTest::newRow("empty line") << "" << -7.f << "C" << N << true << N << "-"
                                    << "-" << true << "";

        // For a paragraph of zero or more, a continuation is a line whose indent is 0. This
        // mirrors the continuation indent that computeIndents gives for such settings.
        QTest::newRow("continuation, positive paragraph, indent 0")
            << "<PARA  indent=0 findent=0>->" << 15.f << "C" << U << false << U << "0"
            << "0" << true << "->";
        QTest::newRow("no continuation, positive paragraph, indent 15")
            << "<PARA  indent=15 findent=0>x" << 15.f << "C" << U << true << U << "15"
            << "0" << false << "x";
        QTest::newRow("continuation, zero paragraph, indent 0")
            << "<PARA  indent=0 findent=0>x" << 0.f << "C" << U << false << U << "0"
            << "0" << true << "x";
        // For a negative paragraph the test is reversed: indent 7 is a continuation, and indent 0
        // is a row at the top level.
        QTest::newRow("continuation, negative paragraph, indent 7")
            << "<PARA  indent=7 findent=0 number=off>x" << -7.f << "C" << N << false << U << "7"
            << "0" << true << "x";
        QTest::newRow("no continuation, negative paragraph, indent 0")
            << "<PARA  indent=0 findent=0>x" << -7.f << "C" << U << true << U << "0"
            << "0" << false << "x";

        // Indents are read as whole numbers, and halves go to the even neighbour: 2,5 becomes 2
        // and 3,5 becomes 4. A fractional indent is thus not restored exactly.
        QTest::newRow("2,5 reads as 2") << "<PARA  indent=2,5 findent=0>x" << 2.5f << "ru" << U << false << U << "2"
                                        << "0" << false << "x";
        // Halves go to the even neighbour below zero too, so -6,5 becomes -6.
        QTest::newRow("3,5 reads as 4") << "<PARA  indent=3,5 findent=-6,5>x" << 3.5f << "ru" << U << false << U << "4"
                                        << "-6" << false << "x";
        QTest::newRow("2.5 under C reads as 2")
            << "<PARA  indent=2.5 findent=0>x" << 2.5f << "C" << U << false << U << "2"
            << "0" << false << "x";
        // A findent that cannot be read is dropped without an error, and the indent of the same
        // tag still counts. An unreadable indent raises an error instead; see malformedIndent.
        QTest::newRow("findent=--7 counts as not given")
            << "<PARA  indent=8 findent=--7 number=on ntype=1 nformat=$$.>x" << 15.f << "ru" << U << false << N << "8"
            << "-" << false << "x";
        // Without a closing bracket there is nothing to cut, so the whole line stays as the row's
        // text, although its indent and number attributes have taken effect.
        QTest::newRow("findent running to the end counts as not given")
            << "<PARA  indent=8 number=on findent=--7" << 15.f << "ru" << U << false << N << "8"
            << "-" << false << "<PARA  indent=8 number=on findent=--7";

        // Decoding first turns the MOD-DEG code into °, and its closing bracket disappears with
        // it. Cut before decoding, the tag would end at that bracket and leave " indent=5" in the
        // row text.
        QTest::newRow("symbols decoded before the tag is cut")
            << "<PARA <MOD-DEG> indent=5>x" << 15.f << "C" << U << false << U << "5"
            << "-" << false << "x";
        QTest::newRow("symbols in the row text") << "<PARA  indent=15 findent=0><MOD-DIAM>10<MOD-PM>0,1 при 20<MOD-DEG>"
                                                 << 15.f << "C" << U << false << U << "15"
                                                 << "0" << false << "¤10±0,1 при 20°";
        // Row text may hold the same bracket that closes a tag. The cut is made at the first one,
        // so the one between a and b survives.
        QTest::newRow("only the first > ends the tag")
            << "<PARA  indent=15 findent=0>a > b" << 15.f << "C" << U << false << U << "15"
            << "0" << false << "a > b";
        QTest::newRow("tag alone gives an empty row")
            << "<PARA  indent=15 findent=0>" << 15.f << "C" << U << false << U << "15"
            << "0" << false << "";
    }

    void reader()
    {
        QFETCH(QString, line);
        QFETCH(float, paragraph);
        QFETCH(QString, locale);
        QFETCH(NumberingState, before);
        QFETCH(bool, continuationBefore);
        QFETCH(NumberingState, state);
        QFETCH(bool, continuation);

        // The parser reads this state and updates it in place, so one object has to be passed
        // through all the lines of a note in their order.
        ReadState carried {before, continuationBefore};
        const ParsedLine parsed = ParseParagraphTag(line, paragraph, carried, localeNamed(locale));
        QCOMPARE(parsed.numberingState, state);
        QTEST(shown(parsed.indent), "indent");
        QTEST(shown(parsed.findent), "findent");
        QCOMPARE(parsed.continuation, continuation);
        QTEST(parsed.text, "text");
        // What the line returns is what it leaves for the next one.
        QCOMPARE(carried.numberingState, state);
        QCOMPARE(carried.continuation, continuation);
    }

    void readingStartsUnnumberedWithoutContinuation()
    {
        // A new state must need no setup: the first line of a note, if it has no tag, reads as
        // unnumbered and as no continuation.
        ReadState state;
        const ParsedLine parsed = ParseParagraphTag(QStringLiteral("текст"), 15.f, state, cLocale);
        QCOMPARE(parsed.numberingState, NumberingState::Unnumbered);
        QCOMPARE(parsed.continuation, false);
    }

    void malformedIndent_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("locale");

        QTest::newRow("not a number") << "<PARA  indent=abc findent=0>x"
                                      << "ru";
        QTest::newRow("empty value") << "<PARA  indent= findent=0>x"
                                     << "ru";
        // The value needs something after it to end it. Here neither a blank nor a bracket follows
        // 15, so it counts as malformed even though the digits are fine.
        QTest::newRow("runs to the end of the line") << "<PARA  indent=15"
                                                     << "ru";
        // The separator of the other locale is not accepted as a substitute. A note with
        // fractional indents can be read only under the number format it was written with.
        QTest::newRow("point under the Russian format") << "<PARA  indent=2.5 findent=0>x"
                                                        << "ru";
        QTest::newRow("comma under C") << "<PARA  indent=2,5 findent=0>x"
                                       << "C";
        // Indents are held as qint16, whose largest value is 32767. A larger number is refused and
        // does not wrap around to a negative one.
        QTest::newRow("beyond 16 bits") << "<PARA  indent=40000 findent=0>x"
                                        << "C";
        // The first "indent=" is the tail of this "findent=", so its value is the indent.
        QTest::newRow("findent=--7 before the indent") << "<PARA findent=--7 indent=5>x"
                                                       << "C";
    }

    void malformedIndent()
    {
        QFETCH(QString, line);
        QFETCH(QString, locale);
        ReadState state;
        // The exception is caught by hand because its message is checked as well. An error of
        // another type is not caught here and also makes the test fail.
        try {
            ParseParagraphTag(line, 15.f, state, localeNamed(locale));
            QFAIL("a malformed indent was accepted");
        } catch (const ZarnError &error) {
            // The message has to quote the offending line and name the indent, so that the user
            // can find the place in the note.
            QVERIFY2(error.message().contains(line), qPrintable(error.message()));
            QVERIFY(error.message().contains(QStringLiteral("отступ")));
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<float>("indent");
        QTest::addColumn<bool>("numberPoint");
        QTest::addColumn<QString>("locale");

        struct Preset
        {
            const char *name;
            float paragraph, indent;
        };
        // The third preset covers what the two named ones leave out: a fractional base of 2.5, a
        // numbered indent of 2.5 - 6.5 = -4, and a gap of -6.5, whose findent is written with two
        // minus signs.
        const Preset presets[] = {
            {"По-новому", 15, 6},
            {"По-старому", -7, 7},
            {"fractional, negative indent", 2.5f, -6.5f},
        };
        // Three presets, two period settings and two locales give twelve runs. In the run's name
        // the period setting appears as 1 or 0.
        for (const Preset &p : presets)
            for (bool point : {true, false})
                for (const char *locale : {"ru", "C"})
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, point %2, %3").arg(QString::fromUtf8(p.name)).arg(point).arg(locale)))
                        << p.paragraph << p.indent << point << locale;
    }

    void roundTrip()
    {
        QFETCH(float, paragraph);
        QFETCH(float, indent);
        QFETCH(bool, numberPoint);
        QFETCH(QString, locale);
        const QLocale loc = localeNamed(locale);
        const Indents in = computeIndents(settingsOf(paragraph, indent));
        // nearbyint in its default mode sends halves to the even neighbour, the same way the
        // reader does: 2.5 becomes 2. A rounding that gives 3 would make the fractional preset
        // fail.
        const auto whole = [](float v) { return qint16(std::nearbyint(v)); };
        // The text holds the three signs that have codes, a bracket that must not end the tag, and
        // Ø, which has to pass through as an ordinary letter.
        const QString rowText = QStringLiteral("Ø ¤12±0,1 > 20°");

        struct Written
        {
            const char *what;
            TagForm form;
            float indent;
            NumberingState state;
            bool continuation;
        };
        // Each entry pairs a written form with what the reader should report. A restart tag
        // returns as Numbered because it says number=on, and the plain entries expect Restart
        // because that is the state they start from.
        const Written written[] = {
            {"numbered", TagForm::Numbered, in.numberedIndent, NumberingState::Numbered, false},
            {"restart", TagForm::Restart, in.numberedIndent, NumberingState::Numbered, false},
            {"unnumbered at the top", TagForm::Unnumbered, in.baseIndent, NumberingState::Unnumbered, false},
            {"unnumbered continuation", TagForm::Unnumbered, in.continuationIndent, NumberingState::Unnumbered, true},
            {"plain", TagForm::Plain, in.baseIndent, NumberingState::Restart, false},
            {"plain continuation", TagForm::Plain, in.continuationIndent, NumberingState::Restart, true},
        };
        for (const Written &w : written) {
            // The 7 is the start number and shows up only in the restart tag. The row text is
            // encoded separately, because ParagraphTag returns the tag alone.
            const QString line
                = ParagraphTag(w.form, numberPoint, w.indent, in.hangingGap, 7, loc) + EncodeSymbols(rowText);
            // A plain tag leaves the state as it was; start from one no tag sets.
            ReadState state {w.form == TagForm::Plain ? NumberingState::Restart : NumberingState::Unnumbered,
                             !w.continuation};
            const ParsedLine parsed = ParseParagraphTag(line, paragraph, state, loc);
            QVERIFY2(parsed.numberingState == w.state, w.what);
            QVERIFY2(parsed.indent == whole(w.indent), w.what);
            QVERIFY2(parsed.text == rowText, w.what);
            // The flag is compared only for forms that use the base or continuation indent. A
            // numbered line can meet the same rule: at -7 and 7 its indent of 7 under a negative
            // paragraph reads as a continuation.
            if (w.form == TagForm::Unnumbered || w.form == TagForm::Plain)
                QVERIFY2(parsed.continuation == w.continuation, w.what);
            const bool hanging = w.form == TagForm::Numbered || w.form == TagForm::Restart;
            // Three outcomes are possible: forms without a hanging number are written with 0, a
            // negative gap gives two minus signs and counts as not given, and otherwise the value
            // is the rounded negative gap, such as -6 for a gap of 6.
            const std::optional<qint16> findent = !hanging ? std::optional<qint16>(0)
                : in.hangingGap < 0                        ? std::nullopt
                                                           : std::optional<qint16>(whole(-in.hangingGap));
            QVERIFY2(parsed.findent == findent, w.what);
        }

        for (const NoteMode &mode : {NoteMode::requirements(), NoteMode::characteristics()}) {
            QString heading = HeadingLine(mode, in.baseIndent, loc);
            QVERIFY(heading.endsWith(LineBreak));
            // The heading comes with its one-character line break. It is removed so that the line
            // has the form in which splitLines would deliver it, and the parsed text can equal
            // mode.heading().
            heading.chop(1);
            QVERIFY(isHeadingLine(heading));
            // Starting from Numbered shows that the heading's own number=off makes the state
            // Unnumbered.
            ReadState state {NumberingState::Numbered, false};
            const ParsedLine parsed = ParseParagraphTag(heading, paragraph, state, loc);
            QCOMPARE(parsed.numberingState, NumberingState::Unnumbered);
            // The heading carries the base indent, so the fractional preset writes 2.5 here and
            // reads 2.
            QCOMPARE(shown(parsed.indent), QString::number(whole(in.baseIndent)));
            QCOMPARE(parsed.text, mode.heading());
        }
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("CR") << "a\rb" << QStringList {"a", "b"};
        QTest::newRow("LF") << "a\nb" << QStringList {"a", "b"};
        // Two different break characters in a row count as one break, in either order, while the
        // same character twice counts as two. This is why CR LF gives no empty row and CR CR gives
        // one.
        QTest::newRow("CR LF counts once") << "a\r\nb" << QStringList {"a", "b"};
        QTest::newRow("LF CR counts once") << "a\n\rb" << QStringList {"a", "b"};
        QTest::newRow("CR LF twice gives an empty row") << "a\r\n\r\nb" << QStringList {"a", "", "b"};
        QTest::newRow("CR CR gives an empty row") << "a\r\rb" << QStringList {"a", "", "b"};
        // Pairs are formed from the left: LF and CR make the first break, and the remaining LF
        // makes the second, with an empty row between them.
        QTest::newRow("LF CR LF is two breaks") << "a\n\r\nb" << QStringList {"a", "", "b"};
        // A break separates rows and does not close them, so n breaks always give n + 1 rows, and
        // even an empty text gives one.
        QTest::newRow("break at the end leaves an empty last row") << "a\r" << QStringList {"a", ""};
        QTest::newRow("empty text is one empty row") << "" << QStringList {""};
    }

    void splitLines()
    {
        QFETCH(QString, text);
        // The namespace has to be written out because this method has the same name and would hide
        // the function.
        QTEST(NoteMarkup::splitLines(text), "lines");
    }

    void noteWideTests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("automatic");

        // A heading is recognized after the tag and the surrounding blanks are taken off, with one
        // final period or colon allowed. What remains must be the heading itself, in the same
        // letter case.
        QTest::newRow("heading after its tag, with a colon") << "<PARA>Технические требования:" << true << false;
        QTest::newRow("heading with a period and blanks around it")
            << "<PARA  indent=0 findent=0 number=off>  Техническая характеристика. " << true << false;
        QTest::newRow("heading without a tag") << "Техническая характеристика" << true << false;
        // Comparing the whole text, and not just its beginning, keeps an ordinary requirement that
        // starts with the heading's words from being taken for the heading.
        QTest::newRow("a requirement naming the heading")
            << "<PARA  indent=15 findent=0>Технические требования по ГОСТ 2.316-2008." << false << false;
        QTest::newRow("heading text after other text") << "xТехническая характеристика" << false << false;
        QTest::newRow("two final periods") << "Технические требования.." << false << false;
        // The tag is removed before the comparison, so only "текст" is compared here.
        QTest::newRow("heading in a tag's attribute is no heading")
            << "<PARA  Технические требования>текст" << false << false;
        QTest::newRow("heading in another case") << "технические требования" << false << false;
        // Automatic numbering is a plain, case-sensitive search for number=on over the whole text,
        // so the words count even outside a tag.
        QTest::newRow("number=on anywhere") << "текст number=on" << false << true;
        QTest::newRow("number=off only") << "<PARA  indent=0 findent=0 number=off>" << false << false;
        QTest::newRow("number=on in another case") << "Number=On" << false << false;
    }

    void noteWideTests()
    {
        QFETCH(QString, text);
        // Both checks run on the same text, and each row states both answers, so a row about one
        // of them also shows that the other is not set off by mistake.
        QTEST(isHeadingLine(text), "heading");
        QTEST(hasAutomaticNumbering(text), "automatic");
    }
};

QTEST_GUILESS_MAIN(TestNoteMarkup)
#include "test_note_markup.moc"
