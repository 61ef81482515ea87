#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// The readers of XML and JSON from outside the program, each as it takes a
// file or an answer: the fuzz entry feeds them mutated inputs, the driver
// their limits.
struct OutsideReader
{
    enum Format { Xml, Json };
    struct Outcome
    {
        bool taken = false;
        QString reason; // why not, as the reader says it (empty: it says nothing)
    };

    // What a refusal says: nothing, why in the reader's own words, or the
    // limit it met.
    enum Reason { Silent, OwnWords, NamesLimit };

    const char* name;
    Format format;
    qint64 maxSize; // the reader's size limit
    Reason reason;
    QByteArray seed;  // an input the reader takes
    std::function<Outcome(const QByteArray& input)> read;

    // The seed with arrays or elements nested below its root so that the
    // whole reaches the levels given.
    QByteArray nested(int levels) const;
};

const QVector<OutsideReader>& outsideReaders();
