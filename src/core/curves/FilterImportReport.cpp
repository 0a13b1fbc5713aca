/*
 * Turns a FilterTextFile reading into the messages shown after an import, in English or Chinese as
 * `english` picks. readText gives the count line and roundingText names the values that were
 * rounded to the device's steps. statusText joins those two for the status bar. summary stacks
 * them with the left-out filters, up to Shown value notes and up to Shown unread lines, one item a
 * line. hasDetails tells whether summary holds more than statusText, and noFilterText explains a
 * reading with no filter.
 */
#include "core/curves/FilterImportReport.h"

#include "core/model/GainRegister.h"

#include <QStringList>

namespace {

// Six significant digits in shortest form: 1000.5 stays "1000.5", 0.1234567 becomes "0.123457" and
// 15 stays "15".
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

// The lines not understood, up to the shown count, and how many more.
QStringList unreadLines(const FilterTextFile::Reading& reading, bool english)
{
    // Each shown line is cut to 80 characters, and unreadLines.value(i) gives empty text rather
    // than failing if the two lists differ in length.
    QStringList parts;
    const int count = int(reading.unreadLineNumbers.size());
    for (int i = 0; i < count && i < FilterImportReport::Shown; ++i) {
        parts << (english ? QStringLiteral("line %1: %2") : QStringLiteral("第 %1 行：%2"))
                     .arg(reading.unreadLineNumbers.at(i))
                     .arg(reading.unreadLines.value(i).left(80));
    }
    if (count > FilterImportReport::Shown) {
        const int more = count - FilterImportReport::Shown;
        parts << (english ? QStringLiteral("and %1 more.") : QStringLiteral("另有 %1 行。")).arg(more);
    }
    return parts;
}

// Filters by the file's own numbers where their lines have labels, else by
// the band they fill (or would fill): "filter 11", "filters 10-12", "filters 3, 7".
QString leftOutText(const FilterTextFile::Reading& reading, bool english)
{
    // labels holds one entry for every filter line in file order, kept or not, so the left-out
    // filters are the entries after the kept ones. With 12 filter lines and 10 kept, i runs 0 and
    // 1 over labels 10 and 11.
    const int first = int(reading.filters.size());
    QStringList numbers;
    // labelled stays true only when every left-out line has a label. A single unlabelled one makes
    // the Chinese text use the position wording.
    bool labelled = true;
    for (int i = 0; i < reading.filtersLeftOut; ++i) {
        const QString label = reading.labels.value(first + i);
        labelled = labelled && !label.isEmpty();
        // Without a label the filter is named by its 1-based position, which is the band it would
        // fill.
        numbers << (label.isEmpty() ? QString::number(first + i + 1) : label);
    }
    // The numbers count as consecutive only when each parses as an integer and is one more than
    // the one before: "11","12","13" gives "11-13", while "3","7" falls through to the list.
    bool consecutive = true;
    for (int i = 1; i < numbers.size() && consecutive; ++i) {
        bool ok = false;
        bool okBefore = false;
        consecutive =
            numbers[i].toLongLong(&ok) == numbers[i - 1].toLongLong(&okBefore) + 1 && ok && okBefore;
    }
    QString which;
    // A single filter is named alone, ahead of the range branch, which would print "7-7".
    if (numbers.size() == 1) {
        which = numbers.first();
    } else if (consecutive) {
        which = QStringLiteral("%1-%2").arg(numbers.first(), numbers.last());
    } else {
        const QString separator = english ? QStringLiteral(", ") : QStringLiteral("、");
        // Only the first Shown numbers are listed, so eight scattered ones give five and then "
        // and 3 more".
        which = numbers.mid(0, FilterImportReport::Shown).join(separator);
        if (numbers.size() > FilterImportReport::Shown) {
            const int more = int(numbers.size()) - FilterImportReport::Shown;
            which += english ? QStringLiteral(" and %1 more").arg(more)
                             : QStringLiteral(" 及另外 %1 个").arg(more);
        }
    }
    if (english) {
        // Gives "Left out: filters 11-12, the device has N bands." with MaxFilters as N.
        return QStringLiteral("Left out: %1 %2, the device has %3 bands.")
            .arg(numbers.size() == 1 ? QStringLiteral("filter") : QStringLiteral("filters"), which)
            .arg(FilterTextFile::MaxFilters);
    }
    // The file's labels as it writes them; positions as the band they would fill.
    const QString named =
        labelled ? QStringLiteral("Filter %1").arg(which) : QStringLiteral("第 %1 个滤波器").arg(which);
    return QStringLiteral("未导入：%1，设备只有 %2 个频段。").arg(named).arg(FilterTextFile::MaxFilters);
}

} // namespace

QString FilterImportReport::readText(int count, Channel channel, bool english)
{
    // English adds the channel only for Left or Right, so Both reads as the bare count, and a
    // count of 1 takes the singular.
    if (english) {
        QString text =
            count == 1 ? QStringLiteral("1 filter read") : QStringLiteral("%1 filters read").arg(count);
        if (channel == Channel::Left)
            text += QStringLiteral(" into the left channel");
        else if (channel == Channel::Right)
            text += QStringLiteral(" into the right channel");
        return text + QLatin1Char('.');
    }
    const QString into = channel == Channel::Left    ? QStringLiteral("到左声道")
                         : channel == Channel::Right ? QStringLiteral("到右声道")
                                                     : QString();
    // into is empty for Both, so the sentence ends right after 滤波器.
    return QStringLiteral("已读取 %1 个滤波器%2。").arg(count).arg(into);
}

QString FilterImportReport::noteText(const FilterTextFile::ValueNote& note, bool english)
{
    using Note = FilterTextFile::ValueNote;
    QString written;
    QString taken;
    // written keeps the file's own text with its unit, and with its field name except for the
    // preamp. taken is the value the reading holds, formatted to six significant digits.
    switch (note.field) {
    case Note::Frequency:
        written = QStringLiteral("Fc %1 Hz").arg(note.written);
        taken = QStringLiteral("%1 Hz").arg(number(note.taken));
        break;
    case Note::Gain:
        written = QStringLiteral("Gain %1 dB").arg(note.written);
        taken = QStringLiteral("%1 dB").arg(number(note.taken));
        break;
    case Note::Q:
        written = QStringLiteral("Q %1").arg(note.written);
        taken = number(note.taken);
        break;
    case Note::Preamp:
        written = QStringLiteral("%1 dB").arg(note.written);
        taken = QStringLiteral("%1 dB").arg(number(note.taken));
        break;
    }
    // A labelled line is named by its label, as the file writes it.
    const QString number = note.label.isEmpty() ? QString::number(note.filter) : note.label;
    if (english) {
        const QString who = note.field == Note::Preamp
                                ? QStringLiteral("Preamp (line %1)").arg(note.line)
                                : QStringLiteral("Filter %1 (line %2)").arg(number).arg(note.line);
        return QStringLiteral("%1: %2 %3 %4")
            .arg(who, written, note.limited ? QStringLiteral("played as") : QStringLiteral("read as"), taken);
    }
    // The Chinese text keeps the word Filter for labelled lines so it matches the file's label,
    // and uses the position wording otherwise.
    const QString who = note.field == Note::Preamp ? QStringLiteral("前级（第 %1 行）").arg(note.line)
                        : note.label.isEmpty()
                            ? QStringLiteral("第 %1 个滤波器（第 %2 行）").arg(note.filter).arg(note.line)
                            : QStringLiteral("Filter %1（第 %2 行）").arg(note.label).arg(note.line);
    return note.limited ? QStringLiteral("%1：%2 按 %3 播放").arg(who, written, taken)
                        : QStringLiteral("%1：%2 读作 %3").arg(who, written, taken);
}

QString FilterImportReport::roundingText(const FilterTextFile::Reading& reading, GainUnit unit, bool english)
{
    // gains is set when any filter's gain differs from its device step in `unit`. The frequency
    // and preamp rounding are flags the reading already holds.
    bool gains = false;
    for (const BandRecord& filter : reading.filters)
        gains = gains || GainRegister::deviceStep(filter.gain, unit) != filter.gain;
    // Any unit other than TenthDb is reported as a 0.5 dB step.
    const QString gainStep = unit == GainUnit::TenthDb ? QStringLiteral("0.1 dB") : QStringLiteral("0.5 dB");
    QStringList steps;
    if (gains)
        steps << (english ? QStringLiteral("gains to %1") : QStringLiteral("增益到 %1")).arg(gainStep);
    if (reading.frequenciesRounded)
        steps << (english ? QStringLiteral("frequencies to 1 Hz") : QStringLiteral("频率到 1 Hz"));
    if (reading.preampRounded)
        steps << (english ? QStringLiteral("preamp to 0.1 dB") : QStringLiteral("前级到 0.1 dB"));
    // When nothing was rounded the text is empty, and statusText and summary then leave it out.
    if (steps.isEmpty())
        return QString();
    return english
               ? QStringLiteral("Rounded to the device's steps: %1.").arg(steps.join(QStringLiteral(", ")))
               : QStringLiteral("已按设备的步进取整：%1。").arg(steps.join(QStringLiteral("，")));
}

QString FilterImportReport::statusText(const FilterTextFile::Reading& reading, Channel channel, GainUnit unit,
                                       bool english)
{
    const QString count = readText(int(reading.filters.size()), channel, english);
    const QString rounded = roundingText(reading, unit, english);
    if (rounded.isEmpty())
        return count;
    // English sentences need a space between them, while the Chinese ones end in 。 and join
    // directly.
    return english ? count + QLatin1Char(' ') + rounded : count + rounded;
}

bool FilterImportReport::hasDetails(const FilterTextFile::Reading& reading)
{
    // Rounding is not counted as a detail, because statusText already carries it in its one line.
    return reading.filtersLeftOut > 0 || !reading.unreadLineNumbers.isEmpty() || !reading.notes.isEmpty();
}

QString FilterImportReport::summary(const FilterTextFile::Reading& reading, Channel channel, GainUnit unit,
                                    bool english)
{
    // Items go in a fixed order: count, rounding, left-out filters, value notes under their
    // heading, then unread lines under theirs.
    QStringList parts{readText(int(reading.filters.size()), channel, english)};
    const QString rounded = roundingText(reading, unit, english);
    if (!rounded.isEmpty())
        parts << rounded;
    if (reading.filtersLeftOut > 0)
        parts << leftOutText(reading, english);
    if (!reading.notes.isEmpty()) {
        parts << (english ? QStringLiteral("Values the device plays otherwise than written:")
                          : QStringLiteral("设备按以下数值播放："));
        const int count = int(reading.notes.size());
        for (int i = 0; i < count && i < Shown; ++i)
            parts << noteText(reading.notes.at(i), english);
        // Notes past Shown are only counted, as unreadLines does for lines.
        if (count > Shown) {
            const int more = count - Shown;
            parts
                << (english ? QStringLiteral("and %1 more.") : QStringLiteral("另有 %1 个数值。")).arg(more);
        }
    }
    if (!reading.unreadLineNumbers.isEmpty()) {
        parts << (english ? QStringLiteral("Lines not understood, left out:")
                          : QStringLiteral("无法识别、未导入的行："));
        parts << unreadLines(reading, english);
    }
    return parts.join(QLatin1Char('\n'));
}

QString FilterImportReport::noFilterText(const FilterTextFile::Reading& reading, bool newConfiguration,
                                         bool english)
{
    QString text = english ? QStringLiteral("No filter could be read from this file")
                           : QStringLiteral("无法从该文件读取任何滤波参数");
    // One reason is chosen and the first match wins: unreadable encoding, not text, not opened,
    // empty, no filter line at all. Otherwise the unread lines listed below are the reason.
    if (!reading.encoding.isEmpty()) {
        text += english
                    ? QStringLiteral(": it is %1 text. Save it as UTF-8 or ASCII text and import it again.")
                          .arg(reading.encoding)
                    : QStringLiteral("：文件为 %1 编码。请另存为 UTF-8 或 ASCII 文本后再导入")
                          .arg(reading.encoding);
    } else if (reading.notText) {
        text += english ? QStringLiteral(": it is not a text file.") : QStringLiteral("：该文件不是文本文件");
    } else if (!reading.opened) {
        text += english ? QStringLiteral(": it cannot be opened.") : QStringLiteral("：无法打开该文件");
    } else if (reading.empty) {
        text += english ? QStringLiteral(": the file is empty.") : QStringLiteral("：文件为空");
    } else if (reading.unreadLineNumbers.isEmpty()) {
        text +=
            english ? QStringLiteral(": it holds no filter line.") : QStringLiteral("：文件中没有滤波器行");
    } else {
        // Here the listed lines explain the failure, and English still needs the period that the
        // other reasons end with.
        text += english ? QStringLiteral(".") : QString();
    }
    // newConfiguration picks what is said of the result: a new configuration keeps its values,
    // otherwise nothing was changed.
    if (newConfiguration)
        text += english ? QStringLiteral(" The new configuration keeps its values.")
                        : QStringLiteral("，新配置保持原值。");
    else
        text += english ? QStringLiteral(" Nothing was changed.") : QStringLiteral("，未做任何更改。");
    // The unread lines are listed only when the file was opened and read as text yet still held
    // lines that were not understood, which is the last case of the reason chain.
    if (reading.opened && reading.encoding.isEmpty() && !reading.notText &&
        !reading.unreadLineNumbers.isEmpty()) {
        QStringList parts{text, english ? QStringLiteral("Lines not understood:")
                                        : QStringLiteral("无法识别的行：")};
        parts << unreadLines(reading, english);
        text = parts.join(QLatin1Char('\n'));
    }
    return text;
}
