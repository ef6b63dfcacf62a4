#pragma once
// The program's open panel: it chooses a folder, files, or files and folders
// to open. It lists folders through the program's own listing, so names that
// are not UTF-8 (which Qt's file dialog leaves out) are shown, with U+FFFD
// for the bytes, and chosen by their true bytes. The listing runs on a worker
// thread; a folder that cannot be read shows why in the panel. Every panel
// starts in the folder the last one showed (kept in the settings), else in
// the working folder.
#include "Interface/OpenPanelListing.h"

#include <QDialog>
#include <QStringList>

class OpenPanelModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class WorkerThread;

struct OpenPanelOptions {
    enum class Choice {
        Folder,           // one folder; the files of the extensions shown greyed
        Files,            // several files; a chosen folder is entered
        FilesAndFolders,  // several files and folders
    };
    Choice choice = Choice::Files;
    // The extensions of the files shown (any case); empty: every file.
    QStringList extensions;
    QString title;
    QString acceptText;
};

class OpenPanel : public QDialog {
    Q_OBJECT
public:
    explicit OpenPanel(OpenPanelOptions options, QWidget *parent = nullptr);
    ~OpenPanel() override;

    // Runs a panel modally: the chosen paths (as FileSystemName carries
    // them), nothing when it was cancelled.
    static QStringList choose(const OpenPanelOptions &options, QWidget *parent);

    QStringList chosenPaths() const { return _chosen; }
    // The folder shown, or being listed.
    QString folder() const { return _folder; }
    void showFolder(const QString &folder);
    // The folder's listing is still being read.
    bool isListing() const;

    QLineEdit *locationField() const { return _location; }
    QListView *listView() const { return _list; }
    QPushButton *acceptButton() const { return _accept; }
    QLabel *failureLabel() const { return _failure; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool filesChoosable() const { return _options.choice != OpenPanelOptions::Choice::Folder; }
    void listingArrived(OpenPanelListing listing);
    void locationEntered();
    void goUp();
    void rowActivated(const QModelIndex &index);
    void acceptAction();
    void updateAcceptButton();
    QList<int> selectedRows() const;
    void finish(const QStringList &paths);

    OpenPanelOptions _options;
    OpenPanelModel *_model;
    QListView *_list;
    QLineEdit *_location;
    QLabel *_failure;
    QPushButton *_accept;
    WorkerThread *_lister;
    QString _folder;
    QStringList _chosen;
};
