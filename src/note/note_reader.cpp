#include "note/note_reader.h"

#include "note/note_markup.h"
#include "store/number_text.h"
#include "store/russian_count.h"
#include "core/zarn_error.h"

namespace {

class Reader
{
    // A line of the note as it stands, and where it came from, for messages.
    struct RawRow
    {
        QString text;
        QString noteName;
        // Counted from 1 within its own note, with a dropped heading included, so the number in a
        // message matches the line the user sees.
        int lineNumber = 0;
    };

public:
    Reader(cad::Document &document, const NoteReaderInput &input)
        : document_(document),
          input_(input)
    { }

    NoteReading read()
    {
        // Set before any lookup: the steps below build full note names from the sheet name and
        // fetch notes through this selection.
        found_.selection = document_.Selection();
        found_.sheetName = document_.GetCurrentSheet()->SheetName();

        const QStringList parts = partsOnSheet();
        lookUp();
        noteLeftovers(parts);
        // Must come before splitIntoRawRows(): here noteText still joins both parts, so
        // "number=on" in either one counts for the whole list. Later it is overwritten part by
        // part.
        r_.noteAutoNum = NoteMarkup::hasAutomaticNumbering(r_.noteText);
        r_.splitRow = 1;

        if (found_.noteState == NoteState::OneNote || found_.noteState == NoteState::TwoNotes) {
            splitIntoRawRows();
            fillRows();
        } else if (input_.mode.isRequirements()) {
            // Reached only when no list note is on the sheet, so a note takes precedence over
            // properties left in the document.
            readLegacyProperties();
        }
        // Keeps the index below valid: an empty list gets one blank row, and that row carries the
        // split mark.
        if (r_.rows.isEmpty())
            r_.rows.append(Row());

        // Two parts keep their split even when the first holds a single row.
        const bool split = found_.noteState == NoteState::TwoNotes && r_.splitRow >= 1 && r_.splitRow < r_.rows.size();
        // splitRow counts from 1 and the index from 0: with five rows split after the second, row
        // index 1 is marked; unsplit, it is index 4, the last.
        const int markRow = split ? r_.splitRow - 1 : int(r_.rows.size()) - 1;
        r_.rows[markRow].splitMark = true;
        r_.otherModesNote = otherModesNoteOnSheet();
        return r_;
    }

private:
    std::shared_ptr<cad::Note> select(const QString &baseName)
    {
        if (!document_.SelectByName(cad::fullNoteName(baseName, found_.sheetName), cad::NoteKind))
            return nullptr;
        return found_.selection->SelectedItem(1);
    }

    bool selects(const QString &baseName)
    {
        return document_.SelectByName(cad::fullNoteName(baseName, found_.sheetName), cad::NoteKind);
    }

    // The other list, under its mode word or as its first part. Looking for it
    // selects it: the host's user is then given back the selection the reading
    // left, by selecting that note again, or by asking for a name the reading
    // found missing when it left nothing selected.
    bool otherModesNoteOnSheet()
    {
        const QString word = input_.mode.modeWord;
        const QString other
            = (input_.mode.isRequirements() ? NoteMode::characteristics() : NoteMode::requirements()).modeWord;
        // Both names go out together; the second answer is taken only when the
        // first is no, and where a list was found the selection is set again below.
        const auto lookups = document_.SelectByNames(
            {cad::fullNoteName(other, found_.sheetName), cad::fullNoteName(other + QLatin1Char('1'), found_.sheetName)},
            cad::NoteKind);
        const bool found = lookups->next() || lookups->next();
        if (found_.noteState == NoteState::TwoNotes
            || (found_.noteState == NoteState::OneNote && found_.noteBaseName == word))
            selects(found_.noteBaseName);
        else if (found)
            // A first part alone was left unselected by the look for its second.
            selects(found_.noteState == NoteState::OneNote ? word + QLatin1Char('2') : word);
        return found;
    }

    void take(const QString &baseName, std::shared_ptr<cad::Note> note)
    {
        found_.noteObj = std::move(note);
        found_.noteBaseName = baseName;
    }

    void lookUp()
    {
        const ListLookup list = lookUpList(document_, *found_.selection, input_.mode.modeWord, found_.sheetName);
        found_.noteState = list.state;
        if (list.state == NoteState::Nothing)
            return;
        take(list.baseNames.last(), list.notes.last());
        // For two parts the texts are joined without a line break, which is enough for the
        // numbering check; the rows of a split list are cut from each part's own text later.
        r_.noteText = list.texts.join(QString());
    }

    // The parts on the sheet, asked for before the lookup, which then leaves
    // its own note selected as a reading does.
    QStringList partsOnSheet()
    {
        const QStringList names = {input_.mode.modeWord + QLatin1Char('1'), input_.mode.modeWord + QLatin1Char('2')};
        const auto found = document_.SelectByNames(
            {cad::fullNoteName(names.at(0), found_.sheetName), cad::fullNoteName(names.at(1), found_.sheetName)},
            cad::NoteKind);
        QStringList parts;
        for (const QString &name : names) {
            if (found->next())
                parts << name;
        }
        return parts;
    }

    // Parts the lookup passed over are the remains of a write cut short:
    // parts beside a note under the mode word, or a second part alone (a
    // first one would have been read).
    void noteLeftovers(const QStringList &parts)
    {
        // One note under the first part's name is itself the list that was read, and with two
        // notes both parts are in use, so neither case has leftovers.
        if ((found_.noteState == NoteState::OneNote && found_.noteBaseName == input_.mode.modeWord)
            || found_.noteState == NoteState::Nothing)
            found_.leftovers = parts;
    }

    // Only the first line of the list may be its heading, and never the last
    // line of a part: a note that is one line long is one row. Every other
    // line is a row, whatever it says.
    void splitPart(const QString &text, const QString &noteName, bool mayOpenWithHeading)
    {
        const QStringList lines = NoteMarkup::splitLines(text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (mayOpenWithHeading && i == 0 && lines.size() > 1 && NoteMarkup::isHeadingLine(lines.at(i))) {
                r_.headingFound = true;
                continue;
            }
            rawRows_.append({lines.at(i), noteName, int(i + 1)});
        }
    }

    void splitIntoRawRows()
    {
        if (found_.noteState == NoteState::OneNote) {
            splitPart(r_.noteText, found_.noteBaseName, true);
        } else {
            const QString word = input_.mode.modeWord;
            for (int part = 1; part <= 2; ++part) {
                // Taken before the second part adds its lines, so it is the number of rows in the
                // first part. A heading and three rows give 3, since the heading never enters
                // rawRows_.
                if (part == 2)
                    r_.splitRow = qint16(rawRows_.size());
                const QString baseName = word + QString::number(part);
                auto note = select(baseName);
                if (!note)
                    throw ZarnError(QStringLiteral("Заметка «%1» пропала с листа «%2» во время чтения.")
                                        .arg(baseName, found_.sheetName));
                // After the loop noteObj and noteBaseName stand for the second part, which
                // otherModesNoteOnSheet() relies on to restore the selection.
                take(baseName, note);
                r_.noteText = note->NoteText();
                splitPart(r_.noteText, baseName, part == 1);
            }
        }
        // The limit covers both parts together and leaves out a dropped heading. It is checked
        // before any line is parsed.
        if (rawRows_.size() > MaxRows)
            throw ZarnError(QStringLiteral("В заметке «%1» на листе «%2» %3, а Zarn умеет править не больше %4. "
                                           "Чертеж не изменен.")
                                .arg(found_.noteState == NoteState::TwoNotes ? input_.mode.modeWord
                                             + QStringLiteral("1» и «") + input_.mode.modeWord + QLatin1Char('2')
                                                                             : found_.noteBaseName,
                                     found_.sheetName, russianCount(rawRows_.size(), RussianNouns::Rows))
                                .arg(MaxRows));
    }

    // The same state_ goes into each call, from the first part on into the second, so lines must
    // be parsed in note order. A parse error is thrown again with the note and line added, which
    // the parser does not know.
    NoteMarkup::ParsedLine parse(const RawRow &raw)
    {
        try {
            return NoteMarkup::ParseParagraphTag(raw.text, input_.paragraphIndent, state_, input_.locale);
        } catch (const ZarnError &error) {
            throw ZarnError(QStringLiteral("Заметка «%1», строка %2: %3")
                                .arg(raw.noteName)
                                .arg(raw.lineNumber)
                                .arg(error.message()));
        }
    }

    // Builds the label in the form of the current setting, not as typed: "5." and "5 " in a note
    // both become "5. " with the point on and "5 " with it off.
    QString label(const QString &number) const
    {
        return number + (input_.numberPoint ? QStringLiteral(". ") : QStringLiteral(" "));
    }

    // A row number typed at the start of the text: one or two digits followed
    // by a point or a blank, taken into the marker when the marker list has it.
    Row manualRow(const QString &t, bool continuation) const
    {
        Row row;
        // Tested before blanks are skipped, as three of them mean a continuation row. Just those
        // three are cut, so further indentation stays in the text; below, at most two blanks can
        // be left to skip.
        if (t.startsWith(QLatin1String("   "))) {
            row.marker = MarkerList::Continuation;
            row.text = t.mid(3);
            return row;
        }
        qsizetype blanks = 0;
        while (blanks < t.size() && t.at(blanks) == QLatin1Char(' '))
            ++blanks;
        const QString u = t.mid(blanks);
        // Tests only where the point or blank stands; whether the characters before it are a
        // number is left to FindMarker(). The bound check lets empty and very short lines through
        // as unnumbered.
        auto endsNumber = [&u](qsizetype i) {
            return i < u.size() && (u.at(i) == QLatin1Char(' ') || u.at(i) == QLatin1Char('.'));
        };
        // The length of the number with its separator. For "12. Text" position 1 holds "2" and
        // position 2 the point, so prefix is 3, the label is made from "12", and "Text" remains
        // once the blank is skipped.
        qsizetype prefix = 0;
        if (endsNumber(1))
            prefix = 2;
        else if (endsNumber(2))
            prefix = 3;
        if (prefix == 0) {
            row.marker = continuation ? MarkerList::Continuation : MarkerList::NoMarker;
            row.text = u;
            return row;
        }
        row.marker = input_.markers->FindMarker(label(u.left(prefix - 1)));
        // What looked like a number is not in the marker list, so it stays in the text and nothing
        // typed is lost.
        if (row.marker == MarkerList::NoMarker) {
            row.text = u;
        } else {
            QString rest = u.mid(prefix);
            qsizetype lead = 0;
            while (lead < rest.size() && rest.at(lead) == QLatin1Char(' '))
                ++lead;
            row.text = rest.mid(lead);
        }
        return row;
    }

    void fillRows()
    {
        for (qsizetype i = 0; i < rawRows_.size(); ++i) {
            const NoteMarkup::ParsedLine line = parse(rawRows_.at(i));
            Row row;
            // With automatic numbering the numbers are not part of the text, so none is looked
            // for: a row that starts with digits keeps them as its words.
            if (r_.noteAutoNum) {
                row.marker = line.numberingState == NoteMarkup::NumberingState::Unnumbered ? MarkerList::Continuation
                                                                                           : MarkerList::NoMarker;
                row.text = line.text;
            } else {
                row = manualRow(line.text, line.continuation);
            }
            r_.rows.append(row);
        }
    }

    void readLegacyProperties()
    {
        int count = 0;
        const QString quantity = document_.DocProperty(QStringLiteral("RowQuantity"));
        if (!quantity.isEmpty()) {
            const auto parsed = NumberText::parseInt16Rounded(quantity, input_.locale);
            if (!parsed && NumberText::parseDouble(quantity, input_.locale))
                throw ZarnError(QStringLiteral("Свойство документа «RowQuantity» — «%1» — число вне допустимого "
                                               "диапазона: строк может быть не больше %2.")
                                    .arg(quantity)
                                    .arg(MaxRows));
            if (!parsed)
                throw ZarnError(QStringLiteral("Свойство документа «RowQuantity» — «%1» — не число.").arg(quantity));
            count = *parsed;
        } else {
            while (count < 7 && !document_.DocProperty(QStringLiteral("Zarn%1").arg(count + 1)).isEmpty())
                ++count;
        }
        if (count == 0)
            return;
        if (count > MaxRows)
            throw ZarnError(QStringLiteral("В свойствах документа записано %1, а Zarn умеет править не больше %2. "
                                           "Чертеж не изменен.")
                                .arg(russianCount(count, RussianNouns::Rows))
                                .arg(MaxRows));
        found_.noteState = NoteState::LegacyProperties;
        // Every row's two properties are asked for at once, in the order read.
        QStringList names;
        for (int k = 1; k <= count; ++k)
            names << QStringLiteral("Zarn%1").arg(k) << QStringLiteral("N%1").arg(k);
        const auto properties = document_.DocProperties(names);
        for (int k = 1; k <= count; ++k) {
            const QString text = properties->next();
            const QString label = properties->next();
            Row row;
            try {
                // A row is one line of the note: a break kept here would split it at the next writing.
                row.text = RowTable::singleLine(
                    NoteMarkup::ParseParagraphTag(text, input_.paragraphIndent, state_, input_.locale).text);
            } catch (const ZarnError &error) {
                throw ZarnError(QStringLiteral("Свойство документа «Zarn%1»: %2").arg(k).arg(error.message()));
            }
            row.marker = label == QLatin1String("   ") ? MarkerList::Continuation : input_.markers->FindMarker(label);
            r_.rows.append(row);
        }
    }

    cad::Document &document_;
    const NoteReaderInput &input_;
    NoteReading r_;
    // A shorthand for r_.found, not a copy: what is written through it is returned with r_. A
    // copied Reader would still refer to the first one's result.
    NoteFound &found_ = r_.found;
    QVector<RawRow> rawRows_;
    NoteMarkup::ReadState state_;
};

}  // namespace

ListLookup lookUpList(cad::Document &document, cad::Selection &selection, const QString &modeWord,
                      const QString &sheetName)
{
    ListLookup list;
    // Adds to the three lists together, and only on success, so the same index in each means the
    // same note. The selection passed in must be the document's own, since SelectByName() changes
    // what SelectedItem() returns.
    auto take = [&](const QString &baseName) {
        if (!document.SelectByName(cad::fullNoteName(baseName, sheetName), cad::NoteKind))
            return false;
        std::shared_ptr<cad::Note> note = selection.SelectedItem(1);
        list.texts << note->NoteText();
        list.baseNames << baseName;
        list.notes << std::move(note);
        return true;
    };
    if (take(modeWord)) {
        list.state = NoteState::OneNote;
        return list;
    }
    if (!take(modeWord + QLatin1Char('1')))
        return list;
    // When the second part is missing, the first one already taken stays in the lists and is
    // reported as one note under the first part's name.
    list.state = take(modeWord + QLatin1Char('2')) ? NoteState::TwoNotes : NoteState::OneNote;
    return list;
}

std::optional<QString> leftoversMessage(const NoteFound &found)
{
    if (found.leftovers.isEmpty())
        return std::nullopt;
    QStringList quoted;
    for (const QString &name : found.leftovers)
        quoted << QStringLiteral("«%1»").arg(name);
    if (quoted.size() == 1)
        return QStringLiteral("На листе «%1» осталась заметка %2 — вероятно, от прерванной записи. Она будет "
                              "заменена при внесении изменений.")
            .arg(found.sheetName, quoted.first());
    // Taken off first so that join() covers only the names before it; the last follows the Russian
    // "and".
    const QString last = quoted.takeLast();
    return QStringLiteral("На листе «%1» остались заметки %2 и %3 — вероятно, от прерванной записи. Они будут "
                          "заменены при внесении изменений.")
        .arg(found.sheetName, quoted.join(QStringLiteral(", ")), last);
}

NoteReading readNoteFromDrawing(cad::Document &document, const NoteReaderInput &input)
{
    return Reader(document, input).read();
}
