#include "swf_host.h"
#include "swf_writer.h"
#include <algorithm>

namespace station {

using swf::Actions;

namespace {

// ExternalInterface.addCallback(name, null, <function on the stack top>) with the function built by fn.
Actions addCallback(const QString& name, const QStringList& params, const Actions& body)
{
    Actions a;
    a.defineFunction({}, params, body);
    a.pushNull().push(name).pushInt(3);
    a.push(QStringLiteral("flash")).op(Actions::GetVariable);
    a.push(QStringLiteral("external")).op(Actions::GetMember);
    a.push(QStringLiteral("ExternalInterface")).op(Actions::GetMember);
    a.push(QStringLiteral("addCallback")).op(Actions::CallMethod).op(Actions::Pop);
    return a;
}

Actions frameProperty(swf::Property p)
{
    Actions a;
    a.push(QStringLiteral("_level1")).pushInt(int(p)).op(Actions::GetProperty);
    return a;
}

} // namespace

QByteArray buildHostMovie(const SwfInfo& target, const QString& targetUrl, bool loop)
{
    QSize size(550, 400);
    double rate = 12;
    if (target.valid) {
        // A stage wider or taller than the writer's rectangle can hold is held at its largest: the host keeps the
        // movie's rate and still loads it, where a stage written corrupt would leave a host that never plays.
        if (target.widthPixels() > 0 && target.heightPixels() > 0)
            size = {std::min(target.widthPixels(), kMaxStagePixels), std::min(target.heightPixels(), kMaxStagePixels)};
        if (target.frameRate > 0) rate = target.frameRate;
    }
    swf::Writer w(8, size, rate);
    w.setFileAttributes(false, true);
    w.setBackground(target.hasBackground ? target.background : QColor(Qt::white));

    // "current,total,ends": the ends are counted by the host at every frame of the movie (below), so a reader who
    // asks late still learns of every end.
    Actions frames;
    frames.append(frameProperty(swf::Property::CurrentFrame)).push(QStringLiteral(",")).op(Actions::Add2);
    frames.append(frameProperty(swf::Property::TotalFrames)).op(Actions::Add2);
    frames.push(QStringLiteral(",")).op(Actions::Add2).push(QStringLiteral("stEnds")).op(Actions::GetVariable);
    frames.op(Actions::Add2).op(Actions::Return);

    // At every frame: stEnds += ((current == total) + (current < last)) * !(last == total), whole. An end is the
    // last frame reached, or, when that frame went by unseen, the counter going back to the start. Before the movie
    // is there every term is undefined, and the sum, not a number, counts as nothing.
    constexpr uint8_t kMultiply = 0x0C;
    auto last = [] {
        Actions a;
        a.push(QStringLiteral("stLast")).op(Actions::GetVariable);
        return a;
    };
    Actions everyFrame;
    everyFrame.push(QStringLiteral("stEnds"));
    everyFrame.push(QStringLiteral("stEnds")).op(Actions::GetVariable);
    everyFrame.append(frameProperty(swf::Property::CurrentFrame)).append(frameProperty(swf::Property::TotalFrames));
    everyFrame.op(Actions::Equals2);
    everyFrame.append(frameProperty(swf::Property::CurrentFrame)).append(last()).op(Actions::Less2).op(Actions::Add2);
    everyFrame.append(last()).append(frameProperty(swf::Property::TotalFrames)).op(Actions::Equals2).op(Actions::Not);
    everyFrame.op(kMultiply).op(Actions::ToInteger).op(Actions::Add2).op(Actions::SetVariable);
    everyFrame.push(QStringLiteral("stLast")).append(frameProperty(swf::Property::CurrentFrame));
    everyFrame.op(Actions::ToInteger).op(Actions::SetVariable);
    // A movie that plays once (stOnce, 1 or 0) is stopped on its last frame at the frame it gets there:
    // _level1[["stPlays", "stop"][whole(current == total) * whole(stOnce)]](), which calls nothing otherwise.
    constexpr uint8_t kInitArray = 0x42;
    everyFrame.pushInt(0).push(QStringLiteral("_level1")).op(Actions::GetVariable);
    everyFrame.push(QStringLiteral("stop")).push(QStringLiteral("stPlays")).pushInt(2).op(kInitArray);
    everyFrame.append(frameProperty(swf::Property::CurrentFrame)).append(frameProperty(swf::Property::TotalFrames));
    everyFrame.op(Actions::Equals2).op(Actions::ToInteger);
    everyFrame.push(QStringLiteral("stOnce")).op(Actions::GetVariable).op(Actions::ToInteger).op(kMultiply);
    everyFrame.op(Actions::GetMember).op(Actions::CallMethod).op(Actions::Pop);

    Actions get;
    get.push(QStringLiteral("n")).op(Actions::GetVariable).op(Actions::GetVariable).op(Actions::Return);

    Actions set;
    set.push(QStringLiteral("n")).op(Actions::GetVariable);
    set.push(QStringLiteral("v")).op(Actions::GetVariable).op(Actions::SetVariable);
    set.pushUndefined().op(Actions::Return);

    Actions control;
    control.pushInt(0).push(QStringLiteral("_level1")).op(Actions::GetVariable);
    control.push(QStringLiteral("c")).op(Actions::GetVariable).op(Actions::CallMethod).op(Actions::Pop);
    control.pushUndefined().op(Actions::Return);

    Actions main;
    main.push(QStringLiteral("stEnds")).pushInt(0).op(Actions::SetVariable);
    main.push(QStringLiteral("stLast")).pushInt(0).op(Actions::SetVariable);
    main.push(QStringLiteral("stOnce")).pushInt(loop ? 0 : 1).op(Actions::SetVariable);
    main.push(QStringLiteral("onEnterFrame")).defineFunction({}, {}, everyFrame).op(Actions::SetVariable);
    main.append(addCallback(QStringLiteral("stFrames"), {}, frames));
    main.append(addCallback(QStringLiteral("stGet"), {QStringLiteral("n")}, get));
    main.append(addCallback(QStringLiteral("stSet"), {QStringLiteral("n"), QStringLiteral("v")}, set));
    main.append(addCallback(QStringLiteral("stCtl"), {QStringLiteral("c")}, control));
    main.getUrl(targetUrl, QStringLiteral("_level1"));
    main.op(Actions::Stop);
    w.doAction(main);
    w.showFrame();
    return w.finish();
}

QString hostVariablePath(const QString& name)
{
    if (name.startsWith(QLatin1Char('/'))) return QStringLiteral("_level1") + name;
    qsizetype end = name.size();
    for (QChar sep : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')}) {
        qsizetype i = name.indexOf(sep);
        if (i >= 0 && i < end) end = i;
    }
    QString head = name.left(end);
    if (!head.startsWith(QLatin1String("_level"), Qt::CaseInsensitive))
        return QStringLiteral("_level1.") + name;
    int level = 0;
    for (qsizetype i = 6; i < head.size() && head[i].isDigit() && level < 100000; ++i)
        level = level * 10 + head[i].digitValue();
    return QStringLiteral("_level") + QString::number(level + 1) + name.mid(end);
}

} // namespace station
