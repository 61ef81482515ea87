#pragma once

#include <QString>

// The guide's route through the interview: the input forms (of the form
// catalogue) of the case's navigation tree that it shows, in the tree's
// order. An entry is a form's
// dialog path and its query type: 1 for the first form of a topic (the
// question that opens the topic), 0 for every other.
//
//   getCurrentPilotData()        the entry of the dialog on screen; empty when
//                                none is open or it is not on the route
//   getNextPilotData(p, 0, _)    the entry of the path p itself; for a node
//                                that is no form (a topic) its first form
//   getNextPilotData(p, 1, _)    the entry after p on the route; for a topic
//                                its first form
// Both give an empty entry where the route has none. The last argument is
// not read.
class vnPilotData
{
public:
    vnPilotData() = default;
    vnPilotData(const QString& path, int queryType) : m_path(path), m_queryType(queryType) {}

    bool isEmpty() const { return m_path.isEmpty(); }
    QString getPath() const { return m_path; }
    int getQueryType() const { return m_queryType; }

    static vnPilotData getCurrentPilotData();
    static vnPilotData getNextPilotData(const QString& dlgPath, int direction, bool flag);

private:
    QString m_path;
    int m_queryType = 0;
};
