#pragma once

#include <QString>
#include <memory>
#include <vector>

class parseStruct;

// A set of script functions of the program or a library. The engine offers it
// every call it cannot answer itself: the function name as written, the raw
// text between the parentheses and the parse context (may be null).
class vnParserfunction
{
public:
    virtual ~vnParserfunction();
    // Nonzero: handled, with result and ergType (CheckErgType) set; 0: not
    // handled, the engine asks the next function.
    virtual int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) = 0;
};

// The registered function objects, by name and function type. The factory owns
// them. A call is offered to them in ascending function type, and within one
// type in the order of registration; the first that handles it answers.
class vnParserfunctionFactory
{
public:
    // The process-wide factory; it always exists.
    static vnParserfunctionFactory* getParserfunctionFactory();

    vnParserfunction* getFunction(const QString& name, int type) const;
    // Takes ownership. A name and type that are already registered keep their
    // function; the new object is deleted and false returned.
    bool addFunction(const QString& name, vnParserfunction* function, int type);
    // Deletes the function registered under the name and type.
    bool removeFunction(const QString& name, int type);

    // Offers the call to the registered functions (see above); 0 when none
    // handled it.
    int call(const QString& name, const QString& args, QString& result, int& ergType, parseStruct* ps) const;

private:
    struct Entry
    {
        QString name;
        int type;
        std::unique_ptr<vnParserfunction> function;
    };
    std::vector<Entry> m_entries; // sorted by type, stable
};
