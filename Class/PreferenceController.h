#pragma once
// The preferences window: a toolbar of five panes (General, Video, Audio,
// Subtitle, Advanced), each swapped into the window's content when its item
// is chosen; the window keeps its top edge and its horizontal centre. Every
// control writes its setting at once (there is no OK or Cancel) and, where
// the running application must follow, tells the application controller or
// the movie view. The last pane shown is kept under "PreferencePane".
//
// The panes are spread over PreferenceController_*.cpp by pane. Controls
// carry their field's name as object name. Main thread only.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <vector>

class AppController;
class CodecBindingTableModel;
class DetailsOutlineModel;
class MainWindow;
class QAbstractButton;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolBar;
class QTreeView;
class UserDefaults;
class ZMovieView;

class PreferenceController : public QMainWindow {
    Q_OBJECT
public:
    // The pane identifiers in toolbar order, also the toolbar images' names.
    static const QStringList &paneIdentifiers();

    PreferenceController(AppController *appController, MainWindow *mainWindow);
    ~PreferenceController() override;

    // Shows the pane of the identifier; an empty one is the toolbar's
    // selected pane shown for the first time (in place). An identifier that
    // names none of the five shows the general pane.
    void selectPaneWithIdentifier(const QString &identifier);
    void toolbarItemSelected(QAction *item);
    QString selectedPaneIdentifier() const;
    QWidget *pane(const QString &identifier) const;
    QWidget *contentView() const { return _contentView; }
    // Raised to the utility level, or back to the normal level.
    void setAlwaysOnTop(bool onTop);
    // Moves the window to the place it had when it was last hidden, when
    // one is kept and lies on a screen; false otherwise.
    bool restoreSavedFrame();

    // General, video and audio panes (PreferenceController_General.cpp).
    void setFullNavShowItemsEnabled(bool enabled);

    // Subtitle pane (PreferenceController_Subtitle.cpp).
    void updateSubtitleDataView();
    void updateSubtitleFontAndSizeUI();
    // The largest size, from 10 points up, at which the count of test
    // characters fits the picture's width less both horizontal margins.
    float fontSizeForAutoFontSizeChars(int chars) const;
    void updateFontSizeForAutoFontSizeChars();
    // The font panel's choice (a font dialog here).
    void changeFont(const QFont &font);

    // Advanced pane (PreferenceController_Advanced.cpp).
    void updateLastUpdateCheckTimeTextField();
    DetailsOutlineModel *detailsModel() const { return _detailsModel; }
    QTreeView *detailsOutlineView() const { return _detailsOutlineView; }

    // Codec-binding table (PreferenceController_CodecBinding.cpp).
    CodecBindingTableModel *codecBindingModel() const { return _codecBindingModel; }
    // The bulk menu under the table, and its commands by tag: 0 all to the
    // system player, 1 all to FFmpeg, 2 and 3 every MPEG-4 id (100 to 199)
    // to the one or the other, 4 back to the registered binding.
    void codecBindingAction();
    void codecBindingActions(int tag);

protected:
    // Keeps the window's place for the next run.
    void hideEvent(QHideEvent *event) override;

private:
    void windowDidLoad();
    QToolBar *makeToolbar();
    void saveFrame();

    void initGeneralPane();
    void initVideoPane();
    void initAudioPane();
    QCheckBox *settingCheckBox(const char *title, const char *key, const char *name);
    void seekIntervalAction(int tag, double value);
    void fullScreenFillAction(QComboBox *popUp);
    void fullScreenUnderScanAction(int position);

    void initSubtitlePane();
    QWidget *makeSubtitleDataView();
    void subtitleEnableAction();
    void subtitleEncodingAction(QAction *item);
    void subtitleFontAction();
    void subtitleAutoFontSizeAction();
    void subtitleAutoFontSizeCharsAction(int chars);
    void subtitleAttributesAction(int tag);
    void subtitlePositionAction(int tag);
    void letterBoxHeightAction();
    void subtitleScreenMarginAction();
    void applyColorAttribute(int tag);

    void initAdvancedPane();
    void initCodecBinding(QWidget *tab);
    void initDetails(QWidget *tab);
    void detailsOutlineViewAction(const QModelIndex &index);
    void detailsValueChanged(const QString &key);

    UserDefaults &_defaults;
    AppController *_appController;
    QPointer<MainWindow> _mainWindow;
    QPointer<ZMovieView> _movieView;

    QToolBar *_toolbar = nullptr;
    QActionGroup *_toolbarItems = nullptr;
    QWidget *_contentView = nullptr;
    std::vector<QWidget *> _panes;
    QWidget *_shownPane = nullptr;

    // General pane.
    QWidget *_generalPane = nullptr;
    QComboBox *_openingViewPopUpButton = nullptr;
    QCheckBox *_alwaysOnTopButton = nullptr;
    QCheckBox *_alwaysOnTopOnPlayingButton = nullptr;
    QCheckBox *_fullNavUseButton = nullptr;
    QCheckBox *_fullNavOnStartupButton = nullptr;
    std::array<QCheckBox *, 3> _showFullNavItemsButtons{};
    std::array<QDoubleSpinBox *, 3> _seekIntervalTextFields{};
    // Video pane.
    QWidget *_videoPane = nullptr;
    QComboBox *_fullScreenEffectPopUpButton = nullptr;
    QComboBox *_fullScreenFillForWideMoviePopUpButton = nullptr;
    QComboBox *_fullScreenFillForStdMoviePopUpButton = nullptr;
    QSlider *_fullScreenUnderScanSlider = nullptr;
    QLabel *_fullScreenUnderScanTextField = nullptr;
    // Audio pane.
    QWidget *_audioPane = nullptr;

    // Subtitle pane.
    QWidget *_subtitlePane = nullptr;
    QWidget *_subtitleDataView = nullptr;
    QCheckBox *_subtitleEnableButton = nullptr;
    QPushButton *_subtitleEncodingPopUpButton = nullptr;
    QPushButton *_subtitleFontButton = nullptr;
    QCheckBox *_subtitleAutoFontSizeButton = nullptr;
    QLabel *_subtitleAutoFontSizeLabelTextField = nullptr;
    QSpinBox *_subtitleAutoFontSizeTextField = nullptr;
    // Colour wells and their opacity sliders and fields, by colour: text,
    // outline (stroke), shadow.
    struct ColorRow {
        QPushButton *well = nullptr;
        QSlider *opacitySlider = nullptr;
        QLabel *opacityTextField = nullptr;
        const char *key = nullptr;
        unsigned mask = 0;
    };
    std::array<ColorRow, 3> _colorRows{};
    std::array<QColor, 3> _colors{};
    // The value sliders and their fields, by the attribute or position tag.
    struct SliderRow {
        QSlider *slider = nullptr;
        QLabel *textField = nullptr;
        double scale = 1;  // slider positions per unit
    };
    SliderRow _strokeWidth, _shadowBlur, _shadowOffset, _shadowDarkness;
    SliderRow _hMargin, _vMargin, _lineSpacing, _screenMargin;
    // The slider's value stored under the key and shown in its field.
    float storeSliderValue(const SliderRow &row, const char *key);
    QComboBox *_subtitlePositionPopUpButton = nullptr;
    QComboBox *_letterBoxHeightPopUpButton = nullptr;

    // Advanced pane.
    QWidget *_advancedPane = nullptr;
    QTabWidget *_advancedTabView = nullptr;
    QComboBox *_updateCheckIntervalPopUpButton = nullptr;
    QLabel *_lastUpdateCheckTimeTextField = nullptr;
    QTableView *_codecBindingTableView = nullptr;
    CodecBindingTableModel *_codecBindingModel = nullptr;
    QTreeView *_detailsOutlineView = nullptr;
    DetailsOutlineModel *_detailsModel = nullptr;
};
