#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class DatenTyp;

// One option: a key and its typed value inside a section of the option store
// (or inside an entry of an option group). setData changes the value in
// memory; write() stores it where the option lives. A value set for the
// session only (vnOptionsGlobal::updateOptionDataNotPersistent) is never
// stored by write(); it lasts until the program ends.
class vnOption
{
public:
    // Stores an option where it lives (the option file, a group); may be empty.
    using StoreFunction = std::function<void(const vnOption&)>;

    vnOption(const QString& key, StoreFunction store);
    virtual ~vnOption();
    vnOption(const vnOption&) = delete;
    vnOption& operator=(const vnOption&) = delete;

    const QString& key() const { return m_key; }
    const DatenTyp& data() const;
    DatenTyp getData() const;
    void setData(const DatenTyp& value);
    // Value for this session only: write() will not store it.
    void setSessionData(const DatenTyp& value);
    bool isSessionOnly() const { return m_sessionOnly; }

    // Same value: numbers compare by amount, everything else by its text.
    bool isData(const DatenTyp& value) const;
    // The value is switched on (a nonzero number).
    bool isActive() const;
    // The user chose not to be asked again (the check box of a question or
    // a choice box that stands for the option): a flag of its own, beside
    // the value, kept by write(). For a question option (vnOptionUI) the
    // value is that state as well, as the option file has always kept it.
    bool dontAskAgain() const { return m_dontAskAgain; }
    void setDontAskAgain(bool dontAsk);
    // Makes the option one of the question options.
    void setQuestion() { m_question = true; m_dontAskAgain = isActive(); }
    bool isQuestion() const { return m_question; }

    virtual void write();

    // Properties the program sets on the option object for its run: an
    // invalid value when not set. write() stores only those the option
    // store keeps (OptionStore::keptProperties).
    QVariant property(const QString& name) const { return m_properties.value(name); }
    void setProperty(const QString& name, const QVariant& value) { m_properties.insert(name, value); }

    static bool sameValue(const DatenTyp& a, const DatenTyp& b);

private:
    QString m_key;
    // Held apart so that users of the option need not see the value type.
    std::unique_ptr<DatenTyp> m_value;
    bool m_sessionOnly = false;
    bool m_question = false;
    bool m_dontAskAgain = false;
    StoreFunction m_store;
    QHash<QString, QVariant> m_properties;
};
