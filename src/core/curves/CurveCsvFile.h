#pragma once

#include <QString>
#include <QVector>

#include <complex>
#include <vector>

// Rows of {frequency in Hz, level in dB}, in the order read or computed.
using CurvePoints = QVector<QVector<double>>;

// Result of the last interpolateToGrid: false when the curve could not be resampled.
extern bool curveGridOk;
// For a curve that needs no resampling (the program's own file).
void setCurveGridOk(bool ok);

// Writes the program's own curve file: the marker line, the column line, then
// one "frequency,level" line per row (6 significant digits). Rows that do not
// hold exactly two values are left out with "DATA_ERR".
bool writeCurveCsv(const QString& path, const CurvePoints& points);

// Writes a response on a frequency grid as the program's own curve file. The
// level of each point is its magnitude in dB plus preampDb, which the caller
// takes from the table that was drawn (0 while that preamp is off), so the
// file matches the chart.
bool writeResponseCsv(const QString& path, const double* grid, unsigned count,
                      const std::vector<std::complex<double>>& response, double preampDb);

// The same file from levels already in dB (the chart's combined response):
// each level plus preampDb.
bool writeLevelsCsv(const QString& path, const double* grid, unsigned count,
                    const std::vector<double>& levelsDb, double preampDb);

// True when the file's first line carries "Kovalin_csv_file".
bool isOwnCurveCsv(const QString& path);

// Reads any two-column curve text: a line gives a row when its first two fields
// (split at commas and white space) are finite numbers. Empty when unreadable.
CurvePoints readCurveText(const QString& path);
CurvePoints readTwoColumnText(const QString& path);

// Parses curve text already in memory, by the same rule.
CurvePoints parseCurveText(const QByteArray& bytes);

// One row per grid value: the mean level of the two nearest points, then
// normalised at 500 Hz. Empty (and curveGridOk false) for fewer than two points.
CurvePoints interpolateToGrid(const double* grid, int count, const CurvePoints& points);

// The same frequencies with the levels shifted so the point at exactly x reads 0 dB.
CurvePoints normalizeAt(const CurvePoints& points, double x);

// The level of row `row`, or 0 dB when the curve has no such row: curves read
// from files may hold fewer rows than the grid, and nobody reads past them.
double curveLevel(const CurvePoints& points, int row);

// Removes the file when it exists.
void deleteCurveFile(const QString& path);
