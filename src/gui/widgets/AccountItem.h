#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// One row of a curve popup: the curve's name and a close button. A press and
// release anywhere on the row (any button, the release need not be inside)
// selects the curve; the close button removes it.
class AccountItem : public QWidget
{
    Q_OBJECT
public:
    explicit AccountItem(QWidget* parent = nullptr);
    ~AccountItem() override;

    void setAccount(int index, const QString& name);
    void setType(const QString& kind);
    int getIndex() const;
    QString getName() const { return name; }
    QString getType() const { return kind; }
    QToolButton* closeButton() const { return button; }

signals:
    void signalShowAccountInfo(int index, QString accountName);
    void signalRemoveAccount(int index, QString accountName);

public slots:
    void onRemoveAccount();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed = false;
    QLabel* label = nullptr;
    QToolButton* button = nullptr;
    int index = 0;
    QString name;
    QString kind;
};
