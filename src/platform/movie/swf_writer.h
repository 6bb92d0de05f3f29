#pragma once
// A small writer of .swf movies: shapes, text fields bound to a variable, frames and ActionScript 2 byte code.
// The movie player builds its host movie with it; tests and the demo station build their movies with it.
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace station::swf {

// ActionScript 2 (AVM1) byte code, one action after the other.
class Actions {
public:
    Actions& push(const QString& text);
    Actions& push(double number);
    Actions& pushInt(int number);
    Actions& pushNull();
    Actions& pushUndefined();
    Actions& op(uint8_t code);   // an action without a body (the constants below)
    Actions& getUrl(const QString& url, const QString& target);
    // GetURL2: the address and the target from the stack (pushed in that order), the movie's variables sent by
    // `method` (0 none, 1 GET, 2 POST).
    Actions& getUrl2(int method);
    Actions& gotoFrame(int frame0);
    // Goes on `offset` bytes after the end of this action (negative: back).
    Actions& jump(int offset);
    // The jump's size: an offset back by -(size of what lies between) - kJumpSize lands on the jump itself.
    static constexpr int kJumpSize = 5;
    // function name(params) { body }; an empty name leaves the function on the stack.
    Actions& defineFunction(const QString& name, const QStringList& params, const Actions& body);
    Actions& append(const Actions& other);
    const QByteArray& code() const { return code_; }

    static constexpr uint8_t NextFrame = 0x04, Play = 0x06, Stop = 0x07, Subtract = 0x0B, Pop = 0x17,
                             ToInteger = 0x18, GetVariable = 0x1C, SetVariable = 0x1D, GetProperty = 0x22,
                             Trace = 0x26, ToString = 0x4B, Add2 = 0x47, Less2 = 0x48, Equals2 = 0x49,
                             GetMember = 0x4E, SetMember = 0x4F, CallFunction = 0x3D, CallMethod = 0x52,
                             Return = 0x3E, InitObject = 0x43, Increment = 0x50, Not = 0x12;

private:
    Actions& record(uint8_t code, const QByteArray& body);
    QByteArray code_;
};

// How the body of a finished movie is stored: as it is ("FWS"), zlib-compressed ("CWS") or LZMA-compressed ("ZWS").
enum class Packing { Plain, Zlib, Lzma };

// Indices of the movie-clip properties for GetProperty and SetProperty.
enum class Property { X = 0, Y = 1, CurrentFrame = 4, TotalFrames = 5, Alpha = 6, Visible = 7, FramesLoaded = 12 };

class Writer {
public:
    // version 6 or above for ActionScript 2 and ExternalInterface (8); size in pixels.
    Writer(int version, QSize size, double frameRate);
    void setFileAttributes(bool actionScript3, bool useNetwork);
    void setBackground(const QColor& colour);
    // A filled rectangle (pixels, relative to its own origin); returns the character id.
    int defineRect(const QRectF& rect, const QColor& fill);
    // A dynamic text field showing the variable `variable` (pixels); returns the character id.
    int defineText(const QRectF& rect, const QString& variable, const QString& initialText, int heightPx,
                   const QColor& colour);
    void place(int character, int depth, QPointF at = {}, const QString& name = {});
    void move(int depth, QPointF at);
    void remove(int depth);
    void doAction(const Actions& actions);
    void showFrame();
    int frameCount() const { return frames_; }
    // The finished movie, its body packed as asked.
    QByteArray finish(Packing packing = Packing::Plain) const;

    // A raw tag, for tests that build odd movies.
    void tag(int code, const QByteArray& body);

private:
    int nextId_ = 1, fontId_ = 0, version_;
    QSize size_;
    double rate_;
    int frames_ = 0;
    QByteArray tags_;
};

// The range of a rectangle's fields: signed, at most 31 bits wide (the width itself is a 5-bit number).
inline constexpr qint64 kMaxFieldTwips = (qint64(1) << 30) - 1, kMinFieldTwips = -(qint64(1) << 30);
// A value in twips held inside that range.
int fieldTwips(qint64 v);
// Rectangle record in twips with the smallest field width that holds the values; values beyond the range are
// held at its ends.
QByteArray rectRecord(int xMin, int xMax, int yMin, int yMax);

} // namespace station::swf
