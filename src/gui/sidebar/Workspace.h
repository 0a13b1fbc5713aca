#pragma once

#include "gui/sidebar/Ui_Workspace.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomRadioButton;

// The preset sidebar: "Local Config" and "User Config", one radio per
// configuration; checking a radio switches the current band tables to it.
class Workspace : public QWidget
{
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);
    ~Workspace() override;

    Ui_Workspace* ui = nullptr;

    // The local radios in row order.
    const QList<CustomRadioButton*>& localRadios() const { return localRadioList; }
    CustomRadioButton* lastAddedLocalRadio = nullptr;

    // Adds the radio of local row `row`; row 0 is checked at once, which switches to it.
    void Local_Radio_Add(int row, const QString& name);

signals:
    void radio_Change();
    void radio_Change2();
    void device_radio_Change(int index);
    void send_ui_biaozhi(int index, QString str);
    void send_radio_name(int index, QString str);
    void send_device_name(QString str);
    void send_remove_index(int index);
    void send_ui_biaozhi2(int index);
    void send_ui_biaozhi3(int index);
    void send_biaozhi_name(QString str);
    void send_radio_name2();
    void qiehuan_radio_Change(int index);
    void qiehuan_radio_Change2(int index);
    void send_device_name_2(QString str);
    void workspace_mute(int xxx);
    void workspace_finish();

public slots:
    void Language_Change_WorkSpaceUi();
    void Device_Family_Set(QString str);
    void onLocalRadioToggled(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The previous configuration goes back to its store before the tables move on.
    void writeBackPrevious(int previous);

    QList<CustomRadioButton*> localRadioList;
};

// The sidebar's start-up task: binds the current band tables to local row 0,
// giving its records the default values when no local configuration was loaded.
void initDefaultBands();
