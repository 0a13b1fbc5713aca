/*
 * Reads, writes and resamples frequency-response curves kept as two-column text. The writers build
 * the whole file in memory, marker header first, and pass it to SafeFile::writeAll in one call.
 * The readers load the bytes through SafeFile and parse them line by line into CurvePoints.
 * interpolateToGrid resamples a curve onto a caller's grid, shifts it to 0 dB at 500 Hz through
 * normalizeAt, and records the outcome in the global curveGridOk, which callers check after the
 * call.
 */
#include "core/curves/CurveCsvFile.h"

#include "core/shell/SafeFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

// Starts true, and each interpolateToGrid call resets it before working, so it describes only the
// latest call.
bool curveGridOk = true;

void setCurveGridOk(bool ok)
{
    curveGridOk = ok;
}

namespace {

const QByteArray kMarker = QByteArrayLiteral("Kovalin_csv_file");
const QByteArray kHeader = QByteArrayLiteral("Kovalin_csv_file\nfre(Hz),raw(dB)\n");

QByteArray number(double value)
{
    // Six significant digits in 'g' form: 1234.5678 gives "1234.57", and 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6).toLatin1();
}

} // namespace

bool writeCurveCsv(const QString& path, const CurvePoints& points)
{
    QByteArray text = kHeader;
    for (const QVector<double>& row : points) {
        if (row.size() != 2) {
            qDebug() << "DATA_ERR";
            continue;
        }
        text += number(row[0]) + ',' + number(row[1]) + '\n';
    }
    if (!SafeFile::writeAll(path, text)) {
        qDebug() << "FILE_ERR";
        return false;
    }
    return true;
}

bool writeResponseCsv(const QString& path, const double* grid, unsigned count,
                      const std::vector<std::complex<double>>& response, double preampDb)
{
    std::vector<double> levels;
    levels.reserve(response.size());
    // Magnitude to dB: |h| = 0.5 gives 20·log10(0.5) ≈ -6.02. The count check against the grid
    // happens in writeLevelsCsv.
    for (const std::complex<double>& h : response)
        levels.push_back(20.0 * std::log10(std::hypot(h.real(), h.imag())));
    return writeLevelsCsv(path, grid, count, levels, preampDb);
}

bool writeLevelsCsv(const QString& path, const double* grid, unsigned count,
                    const std::vector<double>& levelsDb, double preampDb)
{
    QByteArray text = kHeader;
    bool ok = true;
    // A count mismatch, or a missing grid with points to write, still writes a file holding only
    // the header, and the call then returns false even when that write succeeds.
    if (count != levelsDb.size() || (count > 0 && grid == nullptr)) {
        qDebug() << "DATA_ERR";
        ok = false;
    } else {
        for (unsigned i = 0; i < count; ++i)
            text += number(grid[i]) + ',' + number(levelsDb[i] + preampDb) + '\n';
    }
    if (!SafeFile::writeAll(path, text)) {
        qDebug() << "FILE_ERR";
        return false;
    }
    return ok;
}

bool isOwnCurveCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray firstLine = file.readLine();
    // The marker may sit anywhere in the first line. A file that cannot be opened counts as
    // foreign.
    return firstLine.contains(kMarker);
}

CurvePoints parseCurveText(const QByteArray& bytes)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    CurvePoints rows;
    // A byte-order mark would glue itself to the first number.
    int start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Lines are split at '\n' only, and trimmed() removes the '\r' of a CRLF line. Fields after
    // the second are ignored, so "20, -3.5, x" gives {20, -3.5}.
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QString line = QString::fromUtf8(bytes.constData() + start, end - start).trimmed();
        start = end + 1;
        const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        bool okF = false;
        bool okL = false;
        const double f = fields.at(0).toDouble(&okF);
        const double l = fields.at(1).toDouble(&okL);
        // "nan" and "inf" parse as numbers but are no measurement.
        if (!okF || !okL || !std::isfinite(f) || !std::isfinite(l))
            continue;
        rows.append(QVector<double>{f, l});
    }
    return rows;
}

CurvePoints readCurveText(const QString& path)
{
    // Bounded and never waiting: the selected curve is read at start, and a
    // FIFO or a device in its place must not hold the window.
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !SafeFile::readAll(path, &bytes)) {
        qDebug() << "无法打开文件";
        return CurvePoints();
    }
    return parseCurveText(bytes);
}

CurvePoints readTwoColumnText(const QString& path)
{
    return readCurveText(path);
}

CurvePoints interpolateToGrid(const double* grid, int count, const CurvePoints& points)
{
    curveGridOk = true;
    CurvePoints result;
    constexpr double kSentinel = 2147483647.0;
    if (grid == nullptr)
        count = 0;
    for (int i = 0; i < count; ++i) {
        const double g = grid[i];
        const QVector<double>* nearest = nullptr;
        const QVector<double>* second = nullptr;
        double nearestFreq = kSentinel;
        double secondFreq = kSentinel;
        // One pass keeps the two closest points. For grid value 100 Hz with points 90 Hz (-2 dB),
        // 120 Hz (-4 dB) and 300 Hz (0 dB), 90 becomes nearest (distance 10), 120 becomes second
        // (distance 20), 300 is neither, and the row is {100, -3}.
        for (const QVector<double>& p : points) {
            if (p.size() < 2)
                continue;
            const double d = std::fabs(g - p[0]);
            if (d < std::fabs(g - nearestFreq)) {
                second = nearest;
                secondFreq = nearestFreq;
                nearest = &p;
                nearestFreq = p[0];
            } else if (d < std::fabs(g - secondFreq)) {
                second = &p;
                secondFreq = p[0];
            }
        }
        // Fewer than two usable points fail the whole resampling at the first grid value, not just
        // that one row.
        if (nearest == nullptr || second == nullptr) {
            qDebug() << "找不到符合条件的数据";
            curveGridOk = false;
            return CurvePoints();
        }
        result.append(QVector<double>{g, ((*nearest)[1] + (*second)[1]) * 0.5});
    }
    // Only a grid value exactly equal to 500.0 shifts the levels; without one, they stay as
    // averaged.
    return normalizeAt(result, 500.0);
}

CurvePoints normalizeAt(const CurvePoints& points, double x)
{
    double offset = 0.0;
    for (const QVector<double>& p : points) {
        // Exact comparison, and the first match wins. With no match the offset is 0 and the levels
        // are unchanged. Rows with fewer than two values are dropped from the result.
        if (p.size() >= 2 && p[0] == x) {
            offset = p[1];
            break;
        }
    }
    CurvePoints result;
    result.reserve(points.size());
    for (const QVector<double>& p : points) {
        if (p.size() >= 2)
            result.append(QVector<double>{p[0], p[1] - offset});
    }
    return result;
}

double curveLevel(const CurvePoints& points, int row)
{
    if (row < 0 || row >= points.size() || points.at(row).size() < 2)
        return 0.0;
    return points.at(row).at(1);
}

void deleteCurveFile(const QString& path)
{
    // A missing file or a failed removal is only logged; the caller gets no result.
    if (!QFile::exists(path)) {
        qDebug() << "文件不存在:" << path;
        return;
    }
    if (QFile::remove(path))
        qDebug() << "文件删除成功:" << path;
    else
        qDebug() << "无法删除文件:" << path;
}
