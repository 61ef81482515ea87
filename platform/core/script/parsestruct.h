#pragma once

#include "core/script/errorstring.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class DatenBase;
class PendingValues;
class vnParserfunction;

// The context a script runs or a macro text is expanded in: the data it works
// on, the tax computation it refers to, the output form, script variables and
// the collected errors.
class parseStruct
{
public:
    // Output forms (decorations) of a macro expansion.
    enum Deco { DecoHtml = 0, DecoRtf = 1, DecoPlain = 2 };

    // path: the data path of the context's data; db: the data object of the
    // running form (may be null); callback: functions asked before all others
    // (may be null); deco: output form; text: the text the context is for.
    explicit parseStruct(const QString& path = QString(), DatenBase* db = nullptr,
                         vnParserfunction* callback = nullptr, int deco = DecoPlain,
                         const QString& text = QString());

    // The data tree the context belongs to (by default the context's data object).
    DatenBase* getBasePtr() const { return m_base; }
    void setBasePtr(DatenBase* base) { m_base = base; }
    DatenBase* getDBPtr() const { return m_db; }
    const QString& getDBPath() const { return m_path; }
    vnParserfunction* getCallback() const { return m_callback; }
    const QString& getText() const { return m_text; }

    // Index of the tax computation: -1 none, 0 joint or basic, 1 to 4 partial.
    int getSteuerKontext() const { return m_steuerKontext; }
    void setSteuerKontext(int index) { m_steuerKontext = index; }
    // Tax year the context refers to; the program's tax year unless set.
    int getSteuerJahr() const { return m_steuerJahr; }
    void setSteuerJahr(int year) { m_steuerJahr = year; }

    bool isFlag(unsigned flag) const { return (m_flags & flag) == flag && flag != 0; }
    void setFlag(unsigned flag, bool on = true) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    ErrorString& getErrorString() { return m_errors; }
    const ErrorString& getErrorString() const { return m_errors; }

    bool isDeco(int deco) const { return m_deco == deco; }
    int getDeco() const { return m_deco; }
    void setDeco(int deco) { m_deco = deco; }

    // Values read before the case's (may be null; not owned).
    const PendingValues* getPendingValues() const { return m_pending; }
    void setPendingValues(const PendingValues* pending) { m_pending = pending; }

    // The form dialog the context belongs to (may be null).
    QObject* getDialog() const { return m_dialog; }
    void setDialog(QObject* dialog) { m_dialog = dialog; }

    // Script variables: a bare name in a script reads the variable of that name.
    void initVarStack() { m_vars.clear(); }
    void killVarStack() { m_vars.clear(); }
    // With addOnly an existing variable keeps its value.
    void setVar(const QString& name, const QString& value, bool addOnly = false);
    bool hasVar(const QString& name) const { return m_vars.contains(name); }
    QString getVar(const QString& name) const { return m_vars.value(name); }

private:
    QString m_path;
    DatenBase* m_db;
    DatenBase* m_base;
    vnParserfunction* m_callback;
    const PendingValues* m_pending = nullptr;
    int m_deco;
    QString m_text;
    int m_steuerKontext = -1;
    int m_steuerJahr;
    unsigned m_flags = 0;
    QPointer<QObject> m_dialog;
    ErrorString m_errors;
    QHash<QString, QString> m_vars;
};

// Reports an error of the script or macro engine: recorded in the context's
// errors and, unless the context is in check mode, written to the log.
void reportEngineError(parseStruct* ps, const QString& text);
