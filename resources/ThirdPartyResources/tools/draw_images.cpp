// Draws the program's images into the folder given as the only argument.
// The PNGs under ../images were made with it:
//
//   g++ -std=c++17 -fPIC draw_images.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/draw_images
//   QT_QPA_PLATFORM=offscreen /tmp/draw_images ../images
//
// Every image is plain vector drawing in the window's palette; sizes are the
// sizes of the places the style sheets put them in.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kAccent(0, 161, 214);
const QColor kLight(216, 216, 216);
const QColor kGrey(150, 150, 150);
const QColor kDim(90, 90, 90);
const QColor kDark(56, 56, 56);

// Set once in main before the first save call; save resolves every file name against it.
QString outDir;

// Each image starts fully transparent, so anything the callback leaves unpainted stays
// see-through. The painter must be ended before the image is saved. A failed write is only
// reported on stderr: the remaining images are still drawn and main still returns 0.
void save(const char* name, int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    p.end();
    const QString path = QDir(outDir).filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Each point is a fixed fraction of r, so the mark scales with whatever rect it gets. For the
// 17x17 box at 2.5 the first point is (2.5 + 3.06, 2.5 + 8.84) = (5.56, 11.34).
void tick(QPainter& p, const QRectF& r, const QColor& c, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
    path.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.28);
    p.drawPath(path);
}

// A checked box is a filled rounded square with a tick in `mark`; an unchecked one is only an
// outline in `frame`, so `fill` and `mark` go unused for it. The 17 px box at 2.5 leaves 2.5 px on
// each side of the 22 px image.
void checkBox(const char* name, bool checked, const QColor& fill, const QColor& frame, const QColor& mark)
{
    save(name, 22, 22, [=](QPainter& p) {
        const QRectF box(2.5, 2.5, 17, 17);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 3, 3);
            tick(p, box, mark, 2.2);
        } else {
            p.setPen(QPen(frame, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 3, 3);
        }
    });
}

// The track's 7 px radius is half its 14 px height, which rounds both ends fully. The 16 px knob
// sits at x 1 when off and at x 23 when on, so its right edge (23 + 16 = 39) meets the track's
// right end.
void toggle(const char* name, bool on)
{
    save(name, 40, 20, [=](QPainter& p) {
        const QRectF track(1, 3, 38, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? kAccent : kDark);
        p.drawRoundedRect(track, 7, 7);
        p.setBrush(on ? QColor(Qt::white) : kGrey);
        p.drawEllipse(on ? QRectF(23, 2, 16, 16) : QRectF(1, 2, 16, 16));
    });
}

// The green pill covers the lit half. That half's letter is drawn black and the other grey, so the
// two outputs differ in both fill and text colour.
void channelSwitch(const char* name, bool right)
{
    save(name, 80, 20, [=](QPainter& p) {
        p.setPen(QPen(kDark, 1));
        p.setBrush(Qt::black);
        // The 0.5 offset puts the 1 px outline on pixel centres, so it is drawn crisp instead of
        // smeared over two pixels.
        p.drawRoundedRect(QRectF(0.5, 0.5, 79, 19), 9.5, 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 200, 0));
        p.drawRoundedRect(right ? QRectF(40, 2, 38, 16) : QRectF(2, 2, 38, 16), 8, 8);
        QFont f;
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(right ? kGrey : QColor(Qt::black));
        p.drawText(QRectF(2, 2, 38, 16), Qt::AlignCenter, QStringLiteral("L"));
        p.setPen(right ? QColor(Qt::black) : kGrey);
        p.drawText(QRectF(40, 2, 38, 16), Qt::AlignCenter, QStringLiteral("R"));
    });
}

void cross(QPainter& p, const QRectF& r, const QColor& c, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void plus(QPainter& p, const QRectF& r, const QColor& c, double width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// The chevron is inset by the stroke width on every side so the round caps stay inside the image.
// For down_arrow (10x6, stroke 1.4) the points are (1.4, 1.4), (5, 4.6) and (8.6, 1.4).
void arrow(const char* name, int w, int h, bool up, double stroke)
{
    save(name, w, h, [=](QPainter& p) {
        p.setPen(QPen(kLight, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double m = stroke;
        QPolygonF line;
        if (up)
            line << QPointF(m, h - m) << QPointF(w / 2.0, m) << QPointF(w - m, h - m);
        else
            line << QPointF(m, m) << QPointF(w / 2.0, h - m) << QPointF(w - m, m);
        p.drawPolyline(line);
    });
}

// The outline has teeth * 4 vertices evenly spaced around the centre. Two consecutive vertices lie
// on the outer radius, then two on the inner one, which gives flat-topped teeth. With 8 teeth that
// is 32 vertices 11.25 degrees apart. The hole is 0.45 of the inner radius (3.15 px for
// setting.png) and is cut out, so the centre stays transparent.
void gear(QPainter& p, const QPointF& c, double outer, double inner, int teeth, const QColor& col)
{
    QPainterPath path;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 3.14159265358979 * 2 / (teeth * 4);
        const double r = (i % 4 < 2) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, inner * 0.45, inner * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPath(path.subtracted(hole));
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before the argument check: QFont and text drawing need a GUI application to exist.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_images OUTPUT_FOLDER\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // Parents are created too; the result is not checked, and a folder that cannot be written
    // shows up as save errors instead.
    QDir().mkpath(outDir);

    // Band and preamp enable boxes: editable look (1-) and locked look (2-).
    checkBox("1-checked.png", true, kAccent, kGrey, Qt::white);
    checkBox("1-unchecked.png", false, kAccent, kGrey, Qt::white);
    checkBox("2-checked.png", true, kDim, kDim, kGrey);
    checkBox("2-unchecked.png", false, kDim, kDim, kGrey);
    // All three colours are the same, but being unchecked, only `frame` is drawn.
    checkBox("unchecked_56.png", false, kDark, kDark, kDark);

    // Chart layer switches.
    toggle("ic-checkbox-open_1.png", true);
    toggle("ic-checkbox-close_2_3.png", false);

    // Right-channel switch: left lit (zuo) or right lit (you).
    channelSwitch("zuo4.png", false);
    channelSwitch("you4.png", true);

    // Logo strip of the sidebar.
    save("kovalin-090.png", 213, 60, [](QPainter& p) {
        QFont f;
        f.setPixelSize(26);
        f.setBold(true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text fills the band from y 6 to 40, leaving the wave room below it.
        p.drawText(QRectF(0, 6, 213, 34), Qt::AlignCenter, QStringLiteral("KOVALIN"));
        QPainterPath wave;
        // The wave runs 121 px from x 46 to 167, centred in the 213 px strip (46 + 121 + 46). Its
        // phase goes from 0 to 3 pi, which is one and a half periods, 4 px either side of y 48.
        // The minus sign makes it rise first, since y grows downward.
        wave.moveTo(46, 48);
        for (int x = 46; x <= 167; ++x)
            wave.lineTo(x, 48 - 4 * std::sin((x - 46) / 121.0 * 3.14159265358979 * 3));
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wave);
    });

    // Title bar buttons.
    save("setting.png", 25, 25, [](QPainter& p) { gear(p, QPointF(12.5, 12.5), 9.5, 7, 8, kLight); });
    save("ws_save.png", 25, 25, [](QPainter& p) {
        p.setPen(QPen(kLight, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4, 4, 17, 17), 2, 2);
        // The open rectangle at the top and the filled block at the bottom sit inside the rounded
        // body.
        p.drawRect(QRectF(8, 4, 9, 6));
        p.setBrush(kLight);
        p.drawRect(QRectF(8, 14, 9, 5));
    });
    save("reduce.png", 20, 20, [](QPainter& p) {
        p.setPen(QPen(kLight, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 10), QPointF(16, 10));
    });
    save("big.png", 20, 20, [](QPainter& p) {
        p.setPen(QPen(kLight, 1.6));
        p.drawRect(QRectF(4, 4, 12, 12));
    });
    save("small.png", 20, 20, [](QPainter& p) {
        // The full front square plus a polyline drawing only the back square's edges that show,
        // offset 3 px up and to the right.
        p.setPen(QPen(kLight, 1.6));
        p.drawRect(QRectF(4, 7, 9, 9));
        p.drawPolyline(QPolygonF(QVector<QPointF>{{7, 7}, {7, 4}, {16, 4}, {16, 13}, {13, 13}}));
    });
    save("close.png", 20, 20, [](QPainter& p) { cross(p, QRectF(5, 5, 10, 10), kLight, 1.6); });

    // Band rows: add (plus in a rounded square), remove (grey cross).
    save("add2.png", 25, 25, [](QPainter& p) {
        p.setPen(QPen(kLight, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 3, 19, 19), 4, 4);
        plus(p, QRectF(8, 8, 9, 9), kLight, 1.6);
    });
    save("close1.png", 20, 20, [](QPainter& p) { cross(p, QRectF(6, 6, 8, 8), kGrey, 1.5); });

    // Sidebar add buttons.
    save("add1.png", 18, 18, [](QPainter& p) { plus(p, QRectF(3, 3, 12, 12), kLight, 1.8); });

    // Combo arrows.
    arrow("down_arrow.png", 10, 6, false, 1.4);
    arrow("ArrowDownBold.png", 12, 12, false, 2.2);
    arrow("ArrowUpBold.png", 12, 12, true, 2.2);

    // Settings window check mark.
    save("OK.png", 16, 16, [](QPainter& p) { tick(p, QRectF(0, 0, 16, 16), Qt::white, 2); });

    // Tray icon.
    save("KV.png", 64, 64, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        // The 3 px pen is centred on a rect inset 1.5 px from the black square, so the ring lies
        // flush with the square's edge.
        p.setPen(QPen(kAccent, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3.5, 3.5, 57, 57), 11, 11);
        QFont f;
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 60, 60), Qt::AlignCenter, QStringLiteral("KV"));
    });
    return 0;
}
