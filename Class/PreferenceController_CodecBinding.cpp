// The codec-binding table of the advanced pane and its bulk commands.
#include "PreferenceController.h"

#include "Interface/CodecBindingTableModel.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace {

// The MPEG-4 family's ids.
constexpr int kMpeg4First = 100;
// Both ends belong to the range: 100 and 199 count as MPEG-4 here, 99 and 200 do not.
constexpr int kMpeg4Last = 199;

}

// Sets up the table and the button for its bulk menu. The model belongs to the controller, the
// view to the tab through the layout, and the delegate to the view.
void PreferenceController::initCodecBinding(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    _codecBindingModel = new CodecBindingTableModel(this);
    _codecBindingTableView = new QTableView;
    _codecBindingTableView->setObjectName(QStringLiteral("_codecBindingTableView"));
    _codecBindingTableView->setModel(_codecBindingModel);
    _codecBindingTableView->setItemDelegateForColumn(CodecBindingTableModel::DecoderColumn,
                                                     new CodecEngineDelegate(_codecBindingTableView));
    // Opens the decoder editor at the first click or key instead of asking for a double click.
    // Selection is switched off next, as no command here works on selected rows.
    _codecBindingTableView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    _codecBindingTableView->setSelectionMode(QAbstractItemView::NoSelection);
    _codecBindingTableView->verticalHeader()->hide();
    _codecBindingTableView->verticalHeader()->setDefaultSectionSize(22);
    _codecBindingTableView->horizontalHeader()->setSectionResizeMode(CodecBindingTableModel::DescriptionColumn,
                                                                      QHeaderView::Stretch);
    _codecBindingTableView->setColumnWidth(CodecBindingTableModel::CodecColumn, 70);
    _codecBindingTableView->setColumnWidth(CodecBindingTableModel::DecoderColumn, 120);
    _codecBindingTableView->setMinimumHeight(260);
    layout->addWidget(_codecBindingTableView);

    auto *bulk = new QPushButton(ZLocalized("Codec Binding"));
    bulk->setObjectName(QStringLiteral("codecBindingButton"));
    connect(bulk, &QPushButton::clicked, this, &PreferenceController::codecBindingAction);
    layout->addWidget(bulk, 0, Qt::AlignLeft);
}

// Shows the bulk menu. sender() is set only while a signal is being delivered, so a direct call
// finds no button and the menu opens at the mouse pointer instead.
void PreferenceController::codecBindingAction()
{
    auto *button = qobject_cast<QWidget *>(sender());
    QMenu menu(ZLocalized("Codec Binding"), this);
    menu.setObjectName(QStringLiteral("codecBindingMenu"));
    // A null title makes a separator; the -1 beside it is never used. The other tags are those
    // codecBindingActions() switches on.
    const std::pair<int, const char *> items[] = {
        {0, "Set all to QuickTime"}, {1, "Set all to FFmpeg"}, {-1, nullptr},
        {2, "Set all MPEG-4 to QuickTime"}, {3, "Set all MPEG-4 to FFmpeg"}, {-1, nullptr},
        {4, "Set to Zelvik default"},
    };
    for (const auto &[tag, title] : items) {
        if (!title) {
            menu.addSeparator();
            continue;
        }
        QAction *item = menu.addAction(ZLocalized(title));
        item->setData(tag);
        // The init-capture copies the tag into the handler, as a structured binding cannot be
        // captured by name before C++20.
        connect(item, &QAction::triggered, this, [this, tag = tag] { codecBindingActions(tag); });
    }
    // Below the button, 10 points in from its left edge.
    const QPoint at = button ? button->mapToGlobal(QPoint(10, button->height() + 1)) : QCursor::pos();
    // exec() waits until the menu closes, which the menu needs because it lives on the stack.
    // Closing it without a choice triggers no item and changes nothing.
    menu.exec(at);
}

// Changes the stored binding first and reloads the table afterwards. An unknown tag returns before
// the reload, with nothing changed.
void PreferenceController::codecBindingActions(int tag)
{
    switch (tag) {
    case 0:
    case 1:
        // The -1 stands in the place of a codec id and means all codecs.
        ZSettings::setDefaultDecoder(tag == 0 ? ZSettings::DecoderSystemPlayer : ZSettings::DecoderFFmpeg, -1);
        break;
    case 2:
    case 3: {
        // Takes the ids from the keys of the current binding rather than counting from 100 to 199,
        // so only codecs already listed there are changed. The keys are text: "100" and "199" are
        // taken, while "99", "200" and anything that is not a number are passed over.
        std::set<int> mpeg4;
        const QVariantMap binding = _defaults.dictionaryForKey(ZKey::DefaultCodecBinding);
        for (auto entry = binding.begin(); entry != binding.end(); ++entry) {
            bool ok = false;
            const int codecId = entry.key().toInt(&ok);
            if (ok && codecId >= kMpeg4First && codecId <= kMpeg4Last)
                mpeg4.insert(codecId);
        }
        ZSettings::setDefaultDecoder(tag == 2 ? ZSettings::DecoderSystemPlayer : ZSettings::DecoderFFmpeg, mpeg4);
        break;
    }
    case 4:
        // The registered binding applies again.
        _defaults.removeObjectForKey(ZKey::DefaultCodecBinding);
        break;
    default:
        return;
    }
    // The binding was changed in the settings and not through the model, so the table would go on
    // showing the old decoders without this.
    _codecBindingModel->reload();
}
