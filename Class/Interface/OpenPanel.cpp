/*
 * Runs a chooser dialog around folder listings made on a worker thread. showFolder empties the
 * model and starts a listing; listingArrived later fills the model or shows the failure. Typed
 * locations, the parent button and activated folders lead back to showFolder, while chosen paths
 * leave through finish, which stores them and closes the dialog. The accept button depends on the
 * selection, the worker's state and the last listing, so it is worked out again whenever one of
 * them changes.
 */
#include "Interface/OpenPanel.h"

#include "Interface/OpenPanelLocation.h"
#include "Interface/OpenPanelModel.h"
#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Platform/WorkerThread.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The remembered folder may have been removed since, so it is used only if it is still a
// directory.
QString startFolder()
{
    const QString last = UserDefaults::standard().stringForKey(ZKey::OpenPanelFolder);
    return !last.isEmpty() && FileSystemName::isDirectory(last) ? last : workingFolder();
}

// The listing worker lives with the panel's window, so that a panel closed
// while a slow folder is read does not wait for it (its job is dropped).
WorkerThread *listerFor(QWidget *parent, QObject *panel)
{
    // Panels opened one after another under the same window find the same worker by its name.
    // Without a parent the panel owns its worker.
    QObject *owner = parent ? static_cast<QObject *>(parent->window()) : panel;
    const QString name = QStringLiteral("OpenPanelLister");
    auto *lister = owner->findChild<WorkerThread *>(name, Qt::FindDirectChildrenOnly);
    if (!lister) {
        lister = new WorkerThread(owner);
        lister->setObjectName(name);
    }
    return lister;
}

// The extensions "avi" and "mp4" give "*.avi *.mp4".
QString filterText(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return ZLocalized("All Files (*)");
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(u' ');
}

}

// _options has to stay the first member: the argument is moved into it, and the initializers of
// _model and _accept read the member.
OpenPanel::OpenPanel(OpenPanelOptions options, QWidget *parent)
    : QDialog(parent),
      _options(std::move(options)),
      _model(new OpenPanelModel(filesChoosable(), this)),
      _list(new QListView(this)),
      _location(new QLineEdit(this)),
      _failure(new QLabel(this)),
      _accept(new QPushButton(_options.acceptText, this)),
      _lister(listerFor(parent, this))
{
    setObjectName(QStringLiteral("OpenPanel"));
    setWindowTitle(_options.title);
    resize(640, 440);

    auto *up = new QToolButton(this);
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(ZLocalized("Parent Directory"));
    up->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    connect(up, &QToolButton::clicked, this, &OpenPanel::goUp);
    connect(_location, &QLineEdit::returnPressed, this, &OpenPanel::locationEntered);
    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(new QLabel(ZLocalized("Look in:"), this));
    locationRow->addWidget(_location, 1);
    locationRow->addWidget(up);

    // Comes before the connection to the selection model, because setModel gives the view a new
    // one.
    _list->setModel(_model);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(_options.choice == OpenPanelOptions::Choice::Folder
                                ? QAbstractItemView::SingleSelection
                                : QAbstractItemView::ExtendedSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(_list, &QListView::activated, this, &OpenPanel::rowActivated);
    connect(_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OpenPanel::updateAcceptButton);
    _failure->setWordWrap(true);
    _failure->setAlignment(Qt::AlignCenter);
    // Plain text, so that a folder name containing markup is shown literally.
    _failure->setTextFormat(Qt::PlainText);
    _failure->hide();

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(ZLocalized("Files of type:"), this));
    auto *filter = new QLabel(filterText(_options.extensions), this);
    filter->setTextFormat(Qt::PlainText);
    filter->setWordWrap(true);
    filterRow->addWidget(filter, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(_accept, QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // Return belongs to the list and the location field, not to a button.
    for (QPushButton *button : {_accept, cancel})
        button->setAutoDefault(false);
    // Connected to the button itself and not to the box's accepted signal, since accepting may
    // only enter a folder and leave the dialog open.
    connect(_accept, &QPushButton::clicked, this, &OpenPanel::acceptAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(locationRow);
    layout->addWidget(_list, 1);
    layout->addWidget(_failure, 1);
    layout->addLayout(filterRow);
    layout->addWidget(buttons);

    // The keys go to the location field first, then by Tab to the list.
    setTabOrder(_location, _list);
    _location->setFocus();
    showFolder(startFolder());
}

// The worker may outlive the panel, and the completion it was given captures this.
OpenPanel::~OpenPanel()
{
    _lister->cancel();
}

QStringList OpenPanel::choose(const OpenPanelOptions &options, QWidget *parent)
{
    OpenPanel panel(options, parent);
    return panel.exec() == QDialog::Accepted ? panel.chosenPaths() : QStringList();
}

void OpenPanel::showFolder(const QString &folder)
{
    _folder = folder;
    _location->setText(FileSystemName::displayed(folder));
    // Clears the old rows at once, so that none of them can be chosen while the new folder is
    // being read.
    _model->setListing({folder, {}, {}, {}});
    auto listing = std::make_shared<OpenPanelListing>();
    const QStringList extensions = _options.extensions;
    // The worker's part captures only copies and the shared listing, never the panel. The second
    // function takes the finished result from that same listing.
    _lister->start([listing, folder, extensions] { *listing = listFolderForOpenPanel(folder, extensions); },
                   [this, listing] { listingArrived(std::move(*listing)); });
    updateAcceptButton();
}

bool OpenPanel::isListing() const
{
    return _lister->isBusy();
}

void OpenPanel::listingArrived(OpenPanelListing listing)
{
    const bool readable = listing.failure.isEmpty();
    _failure->setText(readable ? QString()
                               : QStringLiteral("\u201C") + FileSystemName::displayed(listing.folder) +
                                     QStringLiteral("\u201D ") + ZLocalized("cannot be read:") + u' ' +
                                     listing.failure);
    _failure->setVisible(!readable);
    _list->setVisible(readable);
    // Only a folder that could be read is remembered, so the next panel does not start in one that
    // failed.
    if (readable)
        UserDefaults::standard().setObject(listing.folder, ZKey::OpenPanelFolder);
    // Moves the listing away, so it follows every use of its fields; the button's update comes
    // after it because it reads the model's listing.
    _model->setListing(std::move(listing));
    updateAcceptButton();
}

void OpenPanel::locationEntered()
{
    const QString path = pathOfLocationText(_location->text(), _folder);
    const std::optional<struct stat> status = FileSystemName::status(path);
    // Only an existing non-folder ends the dialog here. A path that does not exist goes to
    // showFolder as well, whose listing then reports the reason.
    if (status && !S_ISDIR(status->st_mode) && filesChoosable())
        finish({path});
    else
        showFolder(path);
}

void OpenPanel::goUp()
{
    showFolder(parentFolder(_folder));
}

// Disabled rows are ignored. A file goes through acceptAction, so that the whole selection is
// taken and not just the activated row.
void OpenPanel::rowActivated(const QModelIndex &index)
{
    if (!index.isValid() || !(_model->flags(index) & Qt::ItemIsEnabled))
        return;
    if (_model->isFolder(index.row()))
        showFolder(_model->path(index.row()));
    else
        acceptAction();
}

QList<int> OpenPanel::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : _list->selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection model promises no order; sorting returns the paths in the order of the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OpenPanel::acceptAction()
{
    const QList<int> rows = selectedRows();
    QStringList folders, files;
    for (int row : rows)
        (_model->isFolder(row) ? folders : files) << _model->path(row);
    switch (_options.choice) {
    case OpenPanelOptions::Choice::Folder:
        // Nothing selected: the folder shown is the one chosen.
        if (!folders.isEmpty())
            finish(folders.mid(0, 1));
        else if (_accept->isEnabled())
            finish({_folder});
        break;
    // Files win over folders: two files and a folder selected give the two files. With folders
    // alone, the first one is entered and the dialog stays open.
    case OpenPanelOptions::Choice::Files:
        if (!files.isEmpty())
            finish(files);
        else if (!folders.isEmpty())
            showFolder(folders.front());
        break;
    case OpenPanelOptions::Choice::FilesAndFolders:
        // Folders come before files in the result, whatever their rows.
        if (!rows.isEmpty())
            finish(folders + files);
        break;
    }
}

// A folder panel needs no selection, as the shown folder itself can be chosen, but it has to wait
// for a successful listing. The other kinds need a selected row.
void OpenPanel::updateAcceptButton()
{
    const bool anySelected = _list->selectionModel()->hasSelection();
    // A folder is chosen once it has been read.
    const bool listed = !isListing() && _model->listing().failure.isEmpty();
    _accept->setEnabled(_options.choice == OpenPanelOptions::Choice::Folder ? listed : anySelected);
}

void OpenPanel::finish(const QStringList &paths)
{
    // Stored before accept(), so that the paths are there for whatever reacts to the dialog's end.
    _chosen = paths;
    accept();
}

// Swallows Return and Enter, which QDialog would otherwise use to click a default button. Other
// keys, Escape among them, keep the dialog's usual handling.
void OpenPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
