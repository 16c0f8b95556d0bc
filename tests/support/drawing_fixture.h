#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QMetaType>

// Notes as name and text, document properties as name and value: the columns
// of the tables that build drawings.
using Notes = QList<QPair<QString, QString>>;
using Properties = QMap<QString, QString>;
Q_DECLARE_METATYPE(Notes)
Q_DECLARE_METATYPE(Properties)

// A one-sheet drawing (A3) with nothing on it: Zarn starts on it with one empty row.
inline const QByteArray EmptyDrawing = R"({
    "documentKind": 3, "currentSheet": "Лист1",
    "sheets": [ { "name": "Лист1", "width": 0.42, "height": 0.297, "notes": [], "objects": [] } ],
    "selection": [] })";

// A one-sheet drawing ("Лист1", A3) with the given notes and document
// properties, as the drawing file holds it.
inline QByteArray drawingJson(const Notes &notes, const Properties &properties = {}, int documentKind = 3)
{
    QJsonArray noteArray;
    double y = 0.2;
    for (const auto &note : notes) {
        noteArray.append(QJsonObject {{"name", note.first}, {"text", note.second}, {"x", 0.05}, {"y", y}});
        y -= 0.05;
    }
    QJsonObject props;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        props.insert(it.key(), it.value());
    const QJsonObject sheet {{"name", QStringLiteral("Лист1")},
                             {"width", 0.42},
                             {"height", 0.297},
                             {"notes", noteArray},
                             {"objects", QJsonArray {QJsonObject {{"name", QStringLiteral("Линия1")}, {"kind", 1}}}}};
    const QJsonObject drawing {{"documentKind", documentKind},
                               {"currentSheet", QStringLiteral("Лист1")},
                               {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                               {"properties", props},
                               {"sheets", QJsonArray {sheet}},
                               {"selection", QJsonArray {}}};
    return QJsonDocument(drawing).toJson();
}

// The first note of the drawing's first sheet, as the drawing file holds it.
inline QJsonObject firstNote(const QJsonObject &drawing)
{
    return drawing.value("sheets").toArray().at(0).toObject().value("notes").toArray().at(0).toObject();
}
inline QString firstNoteText(const QJsonObject &drawing)
{
    return firstNote(drawing).value("text").toString();
}
