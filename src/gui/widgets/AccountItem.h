#pragma once

#include <QIcon>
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
    // `closeIcon`, when given, is the close button's picture: one shared by
    // many rows is read once, not once a row.
    explicit AccountItem(QWidget* parent = nullptr, const QIcon& closeIcon = QIcon());
    static QIcon defaultCloseIcon();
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
