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

QByteArray buildHostMovie(const SwfInfo& target, const QString& targetUrl)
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

    Actions frames;
    frames.append(frameProperty(swf::Property::CurrentFrame)).push(QStringLiteral(",")).op(Actions::Add2);
    frames.append(frameProperty(swf::Property::TotalFrames)).op(Actions::Add2).op(Actions::Return);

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
