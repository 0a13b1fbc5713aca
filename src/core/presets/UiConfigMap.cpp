#include "core/presets/UiConfigMap.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>

QMap<int, int> uiConfigMap;

const QString uiConfigFilePath = QStringLiteral("./Workspace_Config/ui_config.txt");

QByteArray uiConfigText()
{
    QByteArray text;
    for (auto it = uiConfigMap.constBegin(); it != uiConfigMap.constEnd(); ++it) {
        text += QByteArray::number(it.key());
        text += ':';
        text += QByteArray::number(it.value());
        text += '\n';
    }
    return text;
}

void loadUiConfig()
{
    QByteArray bytes;
    // Nothing read (none there, or kept aside): made as on a first start.
    if (SafeFile::readOrKeepAside(uiConfigFilePath, &bytes) != SafeFile::Found::Read) {
        qDebug() << "新创建UI_EQ配置文件";
        uiConfigMap[0] = 1;
        qDebug() << "本地更新本地更新";
        saveUiConfig();
        return;
    }
    qDebug() << "已经创建配置文件UI_EQ";
    bool any = false;
    bool unreadable = false;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(':');
        bool keyOk = false;
        bool valueOk = false;
        const int key = parts.at(0).trimmed().toInt(&keyOk);
        const int value = parts.size() < 2 ? 0 : parts.at(1).trimmed().toInt(&valueOk);
        if (!keyOk || !valueOk) {
            // Read as 0 it would overwrite row 0's mode: the line is left out.
            qWarning() << uiConfigFilePath << "holds a line that is no \"row:mode\":" << line;
            unreadable = true;
            continue;
        }
        uiConfigMap[key] = value;
        any = true;
        qDebug() << "本地更新本地更新";
        qDebug() << "keyValue[i].toInt() " << key << value;
    }
    // The rewrite below drops what could not be read: the file as it was is kept aside.
    if (unreadable)
        SafeFile::keepBrokenFile(uiConfigFilePath);
    // One rewrite at the end leaves the same file as a rewrite after every line.
    if (any || unreadable)
        saveUiConfig();
}

bool saveUiConfig()
{
    return SafeFile::writeAll(uiConfigFilePath, uiConfigText());
}

void setConfig(int key, int value)
{
    uiConfigMap[key] = value;
    qDebug() << "本地更新本地更新";
    saveUiConfig();
}

void removeConfig(int key)
{
    if (uiConfigMap.remove(key) == 0) {
        qDebug() << "Key not found!";
        return;
    }
    saveUiConfig();
}

int getConfig(int key)
{
    const auto it = uiConfigMap.constFind(key);
    if (it == uiConfigMap.constEnd()) {
        qDebug() << "Key not found!";
        return -1;
    }
    return it.value();
}
