#pragma once

#include "core/curves/CurveChoice.h"
#include "core/curves/CurveCsvFile.h"
#include "core/curves/FilterTextFile.h"
#include "core/device/kv_hid_new.h"
#include "core/model/BandTables.h"

#include <QIcon>
#include <QMainWindow>
#include <QSystemTrayIcon>

#include <array>

class DeviceEventSource;
class QAction;
class QCheckBox;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QMessageBox;
class QPushButton;
class QTimer;
class CustomComboBox;
class FramelessHelper;
class ConnectThread;
class DeviceReplug;
class DeviceConversation;
class kv_hid_new_recv;
class ResponseChart;
class Ui_MainWindow;

// 0 until the main window has selected the stored channel mode, then raised by one.
extern int mainWindowReady;

// The filter file of a filter import into a new configuration, read when the
// sidebar reports the new configuration (recive_workspace_finish).
extern QString pendingFilterFilePath;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~MainWindow() override;

    // The table the channel mode selects, and whether the right side is edited.
    ActiveBandTable activeTable() const;
    // The response chart the window feeds.
    ResponseChart* responseChart() const { return chart; }

private:
    // Tests and benchmarks reach the private state through it (tests/support).
    friend class MainWindowTestAccess;

    Ui_MainWindow* ui = nullptr;
    CustomComboBox* channelModeCombo = nullptr;
    QCheckBox* rightChannelButton = nullptr;
    QLabel* channelModeLabel = nullptr;
    QTimer* idleTimer = nullptr;
    QTimer* formatCheckTimer = nullptr;
    int idleSaved = 0;
    QPushButton* saveButton = nullptr;
    FramelessHelper* frameless = nullptr;
    bool localConfigInactive = false;

    // Import, Export and Help menus of the title row.
    QMenu* importMenu = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMessageBox* importQuestion = nullptr;

    QTimer* spareTimer = nullptr;
    // Tells the polling thread of plug-ins (a child of the window).
    DeviceEventSource* deviceEvents = nullptr;
    // The response chart, told by the window what to draw.
    ResponseChart* chart = nullptr;
    // The conversation with the device: connection handling, frame routing,
    // report dispatcher and format check. The slots below forward to it.
    DeviceConversation* deviceConversation = nullptr;
    DeviceReplug* deviceReplug = nullptr;
    QString lastCurveDir;

signals:
    void device_config_upload();
    void device_config_clear();
    void updata_version();
    void close_device_save_config(int index);
    void device_select_upload(int index);
    void send_tianjia(int id);
    void send_tianjia2(int id);
    void moren_device_config_upload();
    void mute_biaozhi(int xxx);
    void Is_Language(bool xxx);

    // The slots the tests call are public; the rest are private.
public slots:
    // Device conversation.
    void timeoutSlot2();

    // Band panel refresh from the tables.
    void config_update_ui();
    void refreshBandWidgets();
    void syncEqToUiAndDevice();
    void update_EQ_NUM();

    // Band rows.
    void hideBandRows();
    void showBandRow(int band);
    void hideBandRow(int band);
    bool Is_Show_EQ_ui(int band);

    // Response chart layer switch.
    void on_checkBox_each_clicked(bool checked);
    // The idle save waits anew after each edit.
    void restartIdleTimer();

    // Preset switching.
    void recive_device_name(QString name);

    // Putting bands back: one band (0 the preamp) or all of them ("Clear all filters").
    void resetBand(int band);
    void resetAllBands();

private slots:
    // Device conversation.
    void deal_HidDeviceConnected();
    void deal_HidDeviceDisconnected();
    void deal_kv_hid_new_recv_update(kv_hid_new::CustomHidFrameInfo chfi);
    void do_cmd_S(kv_hid_new::CustomHidFrameInfo chfi);

    // Band panel refresh from the tables.
    void config_update_ui2();
    void onDeviceRadioChange(int index);
    void applyEqToBandWidgets();
    bool isBandChecked(int band) const;

    // Band rows.
    void setBandEnabled(int band);
    void checkclicked();

    // Response chart layer switches; the stored ones all at once.
    void CheckBox_Change_UI();
    void on_checkBox_target_clicked(bool checked);
    void on_checkBox_frequency_clicked(bool checked);
    void on_checkBox_EQ_clicked(bool checked);
    void on_checkBox_combined_clicked(bool checked);
    void on_checkBox_open_clicked(bool checked);

    // Preset switching.
    void recive_biaozhi_name(QString str);
    void recive_device_name_2(QString str);
    void recive_radio_name2();

    // ---- Device configurations: channel mode per configuration, idle save and shutdown ----
public slots:
    // The settings window's high-sample-rate mute switch.
    void recive_Mute(bool on);
    // The idle timer ran out: the selected configuration is saved once.
    void timeoutSlot();
    // The application quits: everything is saved, the device told, the settings written.
    void onAboutToQuit();
    // The status bar's word that a file could not be saved; shown once.
    static QString saveFailedText(const QString& fileName);
    // The status bar's word that files could not be read and were kept aside.
    static QString keptAsideText(const QStringList& files);

private slots:
    // A file could not be saved (disk full, not writable): the user is told
    // once, and the program goes on.
    void onSaveFailed(const QString& path);
    // A file could not be read and was kept aside: the user is told which.
    void onFileKeptAside(const QString& path, const QString& keptAs);
    // The channel-mode selector changed to `index` (0 "L+R", 1 "L/R").
    void onComboxSelect(int index);
    // A local configuration was selected (row, name); its stored mode goes on the selector.
    void recive_radio_name(int index, QString str);
    // The mode on the selector, kept for local row `index`.
    void recive_ui_biaozhi3(int index);
    // A device configuration was selected (slot, name); its mask bit goes on the selector.
    void recive_ui_biaozhi(int index, QString str);
    // A new device configuration in slot `index` takes the current mode.
    void recive_ui_biaozhi2(int index);
    // Device slot `index` was deleted: its bit leaves the mask.
    void recive_remove_index(int index);

private:
    // Routes every failed save to onSaveFailed, from any thread; undone by the destructor.
    void watchSaveFailures();
    enum class SaveFailureNotice
    {
        None,
        Pending, // before the status bar exists
        Shown,
    };
    SaveFailureNotice saveFailureNotice = SaveFailureNotice::None;
    QString failedSavePath;
    QLabel* saveNoticeLabel = nullptr;
    // Files kept aside at start, shown once the status bar is there (a
    // failed save, more urgent, takes the place first).
    QStringList keptAsideFiles;
    void showKeptAsideNotice();
    // The question before the right channel's values are dropped; true for Yes.
    bool askToDropRightChannel();
    // Shows the right-channel switch, or unchecks and hides it.
    void showRightChannelSwitch(bool shown);
    // After a selection: the selector counts as set for it.
    void selectorSetForSelection();
    // The selector shows a configuration's stored mode: the program's change,
    // which neither asks nor copies, sends or stores.
    void showChannelMode(int index);
    // The device plays a format the equalizer cannot work at.
    bool formatLocksPanel() const;
    // ---- end of device configurations ----

    // ---- Band editor: the slots of the band rows and the band-list operations ----
    // Each named slot forwards to one routine per kind of control (band row
    // table in Ui_MainWindow); the names are what the form connects by.
private slots:
    // Preamp row.
    void setgb1_l1_Value(int value);
    void setgb1_bl1_Value();
    void on_checkBox_clicked(bool checked);

    // Frequency knobs and fields, bands 1..11 (the number is the row: band + 1).
    void setgb2_l1_Value(int value);
    void setgb3_l1_Value(int value);
    void setgb4_l1_Value(int value);
    void setgb5_l1_Value(int value);
    void setgb6_l1_Value(int value);
    void setgb7_l1_Value(int value);
    void setgb8_l1_Value(int value);
    void setgb9_l1_Value(int value);
    void setgb10_l1_Value(int value);
    void setgb11_l1_Value(int value);
    void setgb12_l1_Value(int value);
    void setgb2_bl1_Value();
    void setgb3_bl1_Value();
    void setgb4_bl1_Value();
    void setgb5_bl1_Value();
    void setgb6_bl1_Value();
    void setgb7_bl1_Value();
    void setgb8_bl1_Value();
    void setgb9_bl1_Value();
    void setgb10_bl1_Value();
    void setgb11_bl1_Value();
    void setgb12_bl1_Value();

    // Gain knobs and fields.
    void setgb2_l2_Value(int value);
    void setgb3_l2_Value(int value);
    void setgb4_l2_Value(int value);
    void setgb5_l2_Value(int value);
    void setgb6_l2_Value(int value);
    void setgb7_l2_Value(int value);
    void setgb8_l2_Value(int value);
    void setgb9_l2_Value(int value);
    void setgb10_l2_Value(int value);
    void setgb11_l2_Value(int value);
    void setgb12_l2_Value(int value);
    void setgb2_bl2_Value();
    void setgb3_bl2_Value();
    void setgb4_bl2_Value();
    void setgb5_bl2_Value();
    void setgb6_bl2_Value();
    void setgb7_bl2_Value();
    void setgb8_bl2_Value();
    void setgb9_bl2_Value();
    void setgb10_bl2_Value();
    void setgb11_bl2_Value();
    void setgb12_bl2_Value();

    // Q knobs and fields.
    void setgb2_l3_Value(int value);
    void setgb3_l3_Value(int value);
    void setgb4_l3_Value(int value);
    void setgb5_l3_Value(int value);
    void setgb6_l3_Value(int value);
    void setgb7_l3_Value(int value);
    void setgb8_l3_Value(int value);
    void setgb9_l3_Value(int value);
    void setgb10_l3_Value(int value);
    void setgb11_l3_Value(int value);
    void setgb12_l3_Value(int value);
    void setgb2_bl3_Value();
    void setgb3_bl3_Value();
    void setgb4_bl3_Value();
    void setgb5_bl3_Value();
    void setgb6_bl3_Value();
    void setgb7_bl3_Value();
    void setgb8_bl3_Value();
    void setgb9_bl3_Value();
    void setgb10_bl3_Value();
    void setgb11_bl3_Value();
    void setgb12_bl3_Value();

    // Type combos, bands 1..11.
    void set_cb1_type(int value);
    void set_cb2_type(int value);
    void set_cb3_type(int value);
    void set_cb4_type(int value);
    void set_cb5_type(int value);
    void set_cb6_type(int value);
    void set_cb7_type(int value);
    void set_cb8_type(int value);
    void set_cb9_type(int value);
    void set_cb10_type(int value);
    void set_cb11_type(int value);

    // Enable boxes, named after the boxes (bands 1..11 in row order).
    void on_checkBox_8_clicked(bool checked);
    void on_checkBox_10_clicked(bool checked);
    void on_checkBox_9_clicked(bool checked);
    void on_checkBox_11_clicked(bool checked);
    void on_checkBox_12_clicked(bool checked);
    void on_checkBox_13_clicked(bool checked);
    void on_checkBox_14_clicked(bool checked);
    void on_checkBox_15_clicked(bool checked);
    void on_checkBox_16_clicked(bool checked);
    void on_checkBox_17_clicked(bool checked);
    void on_checkBox_18_clicked(bool checked);

    // Adding and removing rows.
    void on_PButton_AddEQ_clicked();
    void on_PButton_RemoveEQ_1_clicked();
    void on_PButton_RemoveEQ_2_clicked();
    void on_PButton_RemoveEQ_3_clicked();
    void on_PButton_RemoveEQ_4_clicked();
    void on_PButton_RemoveEQ_5_clicked();
    void on_PButton_RemoveEQ_6_clicked();
    void on_PButton_RemoveEQ_7_clicked();
    void on_PButton_RemoveEQ_8_clicked();
    void on_PButton_RemoveEQ_9_clicked();
    void on_PButton_RemoveEQ_10_clicked();
    void on_PButton_RemoveEQ_11_clicked();

    // Moves the records after removedBand up one place and refreshes the widgets.
    void removeBand();
    // The clear-all push: rows and curves for the cleared table now, the upload deferred.
    void startEqPush();
    void pushEqToUiAndDevice();

private:
    // The named knob, field and type slots of band 1..11.
    struct BandRowSlots;
    static const BandRowSlots& rowSlots(int band);
    // One routine per kind of band control; `band` is 1..11.
    void frequencyKnobMoved(int band, int value);
    void frequencyFieldFinished(int band);
    void gainKnobMoved(int band, int value);
    void gainFieldFinished(int band);
    void qKnobMoved(int band, int value);
    void qFieldFinished(int band);
    void typeChosen(int band, int index);
    void enableBoxClicked(int band, bool checked);
    void removeButtonClicked(int band);
    // The knob, field and type connections of the band rows.
    void connectBandRowSignals();
    // The type slots of bands 1..10 run with the stored types (band 11 only by its combo).
    void callTypeSlots(const BandTable& table);
    // Fills the widgets with sends held, then uploads the whole equalizer.
    void uploadWholeEq(bool everyRegister);
    // Set while a gain or preamp field's finish moves its knob.
    bool knobSetByField = false;
    // ---- end of band editor ----

    // ---- Curves and menus: curve combos and lists, imports, exports, help ----
public:
    // The entries of the three menus by position; each action carries its
    // position as its data, so a rebuilt menu in any language is understood.
    enum ImportEntry
    {
        ImportTargetEntry = 0,
        ImportSourceEntry = 1,
        ImportFiltersEntry = 2,
    };
    enum ExportEntry
    {
        ExportFilterFrEntry = 0,
        ExportFiltersEntry = 1,
    };
    enum HelpEntry
    {
        HelpReferenceGuideEntry = 0,
        HelpProblemFeedbackEntry = 1,
    };

private:
    // Drop-down lists of comboBox (source curves) and targetComboBox (target curves).
    QListWidget* frePopupList = nullptr;
    QListWidget* tarPopupList = nullptr;
    // One picture for every row's close button, read once.
    QIcon curveRowCloseIcon;

    // The name the last name dialog gave, empty for none.
    QString pendingCurveName;

    void setupCurveCombos();
    void addFreItem(int index, const QString& name);
    void addTarItem(int index, const QString& name);
    void rebuildCurveLists();
    // Each curve combo's placeholder text and look while no curve of its kind
    // is chosen, in the interface language (also after a language change).
    void refreshCurveComboTexts();

    QString get_csv_file();
    QString get_txt_file();
    QString save_csv_file();
    QString save_txt_file();
    void openDialog_fre();
    void openDialog_tar();
    // Names, stores, lists and selects an imported curve ("fre" or "tar").
    // False when nothing was registered (no name, or a copy or the list that
    // could not be written, which the user is told).
    bool registerImportedCurve(const QString& kind, const CurvePoints& points);

private slots:
    void deal_On_triggered(QAction* action);
    void deal_On_triggered2(QAction* action);
    void deal_On_triggered_Help(QAction* action);
    void recive_workspace_finish();
    void fre_sltShowAccountInfo(int index, QString accountUserId);
    void tar_sltShowAccountInfo(int index, QString accountUserId);
    void sltRemoveAccount(int index);
    void tar_fre_sltRemoveAllAccounts();
    void receiveDialogInput_fre(QString name);
    void receiveDialogInput_tar(QString name);

private:
    void connectMenus();
    // The window's side of the filter import into a new configuration.
    void connectCurveImportToSidebar();
    void importCurve(const QString& kind);
    void importFilters();
    // The question an import of filters asks, made once and shown again for each import.
    QMessageBox* importQuestionBox();
    // A row without the stored-selection check (registration selects itself).
    void appendCurveRow(const QString& kind, int index, const QString& name);
    void showCurveComboLook(bool source, bool selected);
    // A failure the user must hear of: a critical box, "Error" or "错误".
    void showFileError(const QString& english, const QString& chinese);
    // Why no filter was taken from a file (its encoding, when that is why).
    void showNoFilterRead(const FilterTextFile::Reading& reading, bool newConfiguration);
    // After an import: the count and what was rounded in the status bar, or a
    // box with that and what was left out or is played otherwise than
    // written. `channel` is the one filled, `unit` the gain unit the bands
    // were filled in.
    void reportFilterImport(const FilterTextFile::Reading& reading, int channel, GainUnit unit);
    // A save dialog proposing `fileName` in the export folder; the chosen path
    // with `extension` when the name typed has none, empty for Cancel.
    QString askExportPath(const QString& fileName, const QString& extension);
    // Whether the file at `path` may be replaced: a question, Cancel by default.
    bool askToReplace(const QString& path);
    // The status bar says where an export went.
    void tellExportWritten(const QString& path);
    // ---- end of curves and menus ----

    // ---- Window chrome, input events, tray and autostart ----
public:
    // The program's own icon: the window's, the application's and the tray's.
    static QIcon programIcon();
    // The application's style sheet (the tool tips' look), set before the
    // window is built.
    static QString applicationStyleSheet();

    // The selected configuration is a built-in device preset, which is not edited.
    bool isPresetLocked() const;
    // Hides the window to the tray. Without a system tray the window stays
    // shown and false is returned: the program is never left out of reach.
    bool hideToTray();
    // The tray menu's texts in the language set now.
    void setTrayTexts();

public slots:
    void setAutoStart(bool on);

private slots:
    // Title-bar buttons: settings, save (hidden, Ctrl+S), minimise, maximise/restore, close.
    void on_PButton_Set_clicked();
    void on_PButton_Set_2_clicked();
    void on_PButton_Set_4_clicked();
    void on_PButton_Set_5_clicked();
    void on_PButton_Set_6_clicked();
    // The maximise button's picture follows every change of the maximised state.
    void MaxUI_Updata(bool Max);
    void onTrayIconActivated(QSystemTrayIcon::ActivationReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* trayShowAction = nullptr;
    QAction* trayExitAction = nullptr;

    void installBandEventFilters();
    void setupTrayIcon();
    // The band (0 the preamp) whose row is `watched`, or -1.
    int bandOfRow(const QObject* watched) const;
    bool isTypeCombo(const QObject* watched) const;
    bool isCurvePopupList(const QObject* watched) const;
    void showBandMenu(int band, const QPoint& globalPos);
    // ---- end of window chrome ----

private:
    // The window and the preset sidebar, connected both ways.
    void connectSidebar();
    void initMainWindowRuntime();
    void setupChart();
    void setupStatusBarAndMenus();
    void connectBandSignals();

    // The widget steps of a band refresh, on the table the channel mode selects.
    void fillEnableBoxes(const BandTable& table);
    void fillTypeCombos(const BandTable& table);
    void fillPreampKnob(const BandTable& table);
    void fillBandKnobsAndTexts(const BandTable& table);
    void fillGainTexts(const BandTable& table);
    // Holds sends and fills every band widget, the type slots running before
    // the knobs and texts; the caller releases the sends (or uploads).
    void fillBandWidgetsHeld(const BandTable& table);
    // Device writes are held off while widgets are filled.
    void releaseSends();
    // Runs `slot` on the GUI thread once the current event has been handled.
    void deferCall(void (MainWindow::*slot)());
    void lockBandPanel(bool locked);
    // Sets a style sheet only when it differs: set again, the same sheet is
    // parsed again and its images loaded anew into the pixmap cache.
    static void restyle(QWidget* widget, const QString& sheet);
    // Creates the device conversation (with the format-check timer) and
    // wires it to the threads, the status labels, the channel widgets, the
    // band panel and this window's signals.
    void createDeviceConversation();
    void connectDeviceConversation();
    // The part both panel refreshes share: rows in use, band 11, caption
    // combos, enable boxes and the combined response.
    void relayoutBandPanel(const BandTable& table, bool rightPath);
    // Shows a band's row and keeps the add-band row in step.
    void showRowOf(int band);

    // ---- Interface language and the settings window ----
public slots:
    // Sets every language-dependent text of the window from the language
    // setting, table by table, and re-applies what the status texts imply
    // (channel widgets for the device's EQ state, the local-config notice).
    void Language_Change_UI();

private:
    // Empties the Import, Export and Help menus and fills them in the language.
    void fillMenus();
    // The settings window, created before the form; its switches and the
    // window's and the sidebar's signals connected as each side exists.
    void createSettingsWindow();
    void connectSettingsWindowToSidebar();
    void settingsWindowAsDialog();
    void connectSettingsWindow();
    // ---- end of language and settings window ----
};
