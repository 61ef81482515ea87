#pragma once

#include <QTabWidget>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

// The help centre: the help window's panel (object name "HelpCenter") with
// the contents tree, the index of page titles and the full-text search over
// the help's pages. It shows what it finds; the window shows the page.
class vnHelpCenter : public QTabWidget
{
    Q_OBJECT

public:
    enum Panel { Contents, Index, Search };

    explicit vnHelpCenter(QWidget* parent = nullptr);

    void showPanel(Panel panel);
    // Reads the help anew (search index, contents and index); the number of
    // pages in the search index. The status line says so.
    virtual int refresh();
    // Marks the page in the contents when it stands there.
    void followPage(const QString& page);
    // Searches the help for the text and lists the hits.
    void search(const QString& text);

    QLineEdit* searchLine() const { return m_searchLine; }
    QStandardItemModel* contentsModel() const { return m_contentsModel; }
    QStandardItemModel* resultModel() const { return m_resultModel; }
    QString statusText() const;

signals:
    void pageChosen(const QString& page);

private:
    QWidget* addPanel(const QString& title);
    void fillContentsPanel(QWidget* panel);
    void fillIndexPanel(QWidget* panel);
    void fillSearchPanel(QWidget* panel);
    // The panel's line takes the keys, so that one can type at once.
    void focusPanel(int panel);
    void fillIndex();
    void choose(const QModelIndex& index);

    QTreeView* m_contents = nullptr;
    QStandardItemModel* m_contentsModel = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QStandardItemModel* m_indexModel = nullptr;
    QSortFilterProxyModel* m_indexProxy = nullptr;
    QLineEdit* m_searchLine = nullptr;
    QStandardItemModel* m_resultModel = nullptr;
    QLabel* m_status = nullptr;
};
