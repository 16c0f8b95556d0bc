#pragma once

#include "cadsim/drawing_model.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>

// cadsim's side of the bus: every operation of the host interface (cad_host.h) as one method of the
// interface (see dbus_cad_protocol.h). A refused call becomes an error reply
// carrying the Russian message; a change of the drawing is written to its file
// before the reply leaves.
class CadsimServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ru.zarn.CadSim1")

public:
    CadsimServer(DrawingModel model, QString path, QObject *parent = nullptr);

    enum class Registration { Registered, NameTaken, Failed };
    // The object goes on the bus before the name, so that whoever sees the
    // name can call at once.
    Registration registerOn(QDBusConnection bus);

    // The drawing being served, for the host's own window.
    DrawingModel &model() { return model_; }

public slots:
    Q_SCRIPTABLE bool CurrentDocument();

    Q_SCRIPTABLE int DocumentKind();
    Q_SCRIPTABLE void Selection();
    Q_SCRIPTABLE QString GetCurrentSheet();
    Q_SCRIPTABLE bool SelectByName(const QString &fullName, const QString &kind);
    Q_SCRIPTABLE QString DocProperty(const QString &name);
    Q_SCRIPTABLE bool RemoveDocProperty(const QString &configuration, const QString &name);
    Q_SCRIPTABLE void DeleteSelected();
    Q_SCRIPTABLE void ResetSelection(bool all);
    Q_SCRIPTABLE bool EditSheet();
    Q_SCRIPTABLE int AddNote(const QString &text);
    Q_SCRIPTABLE QList<double> NoteLinePitch();
    Q_SCRIPTABLE void FinishEdit();

    Q_SCRIPTABLE int SelectedCount();
    Q_SCRIPTABLE int SelectedKind(int index);
    Q_SCRIPTABLE int SelectedItem(int index);

    Q_SCRIPTABLE QString SheetName(const QString &sheet);
    Q_SCRIPTABLE QList<double> SheetValues(const QString &sheet);

    Q_SCRIPTABLE QString NoteText(int note);
    Q_SCRIPTABLE bool ReplaceNoteText(int note, const QString &text);
    Q_SCRIPTABLE bool RenameNote(int note, const QString &name);
    Q_SCRIPTABLE void PrepareNote(int note, int a, int b);
    Q_SCRIPTABLE int NoteAnnotation(int note);

    Q_SCRIPTABLE bool PrepareAnnotation(int note, int a, int b, int c, int d, int e, int f);
    Q_SCRIPTABLE bool MoveAnnotation(int note, double x, double y, double z);

    // Not asked by Zarn: turns the host to another sheet as its sheet chooser
    // does, for a script or a test that plays the host's user.
    Q_SCRIPTABLE void ActivateSheet(const QString &name);

private:
    template<typename Operation>
    auto serve(Operation operation) -> decltype(operation());

    DrawingModel model_;
    QString path_;
};
