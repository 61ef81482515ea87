#pragma once

#include <QSplitter>

// A splitter that keeps the sizes of its panes for later runs under an
// option name (section "Private", "<size>,<size>,..."). restoreSize applies
// the kept sizes once the panes are in; the splitter keeps its sizes when
// it is destroyed.
class vnSplitter : public QSplitter
{
    Q_OBJECT

public:
    vnSplitter(Qt::Orientation orientation, const QString& sizeOption, QWidget* parent = nullptr);
    ~vnSplitter() override;

    QString sizeOption() const { return m_sizeOption; }
    // False (sizes unchanged) when none are kept for as many panes as there
    // are now, or they do not read.
    bool restoreSize();
    void saveSize() const;

private:
    QString m_sizeOption;
};
