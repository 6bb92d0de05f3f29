#pragma once
// The operator's side of the crawler-ad dialog without its widgets: the four file pickers, the new-ad save, the
// preview, deleting an ad, Play/Stop, the "Active" box and the four geometry sliders. The pickers and sliders work
// on the process-wide crawler values (the dialog keeps no buffer of its own for the ad being composed), so a rotation
// step replaces what was picked; "Stop" keeps it.
#include "crawler_rotation.h"
#include <QDate>

namespace station::crawler {

enum class Pick { Header, Scorl, Left, Right };
enum class SliderKind { Speed, Height, Side, AdTop };

// What the operator typed for the new ad.
struct NewAd {
    QString name, company, address;
    QDate startDate, endDate;
    int active = 1;
    int headerHeight = 0, sideWidth = 0, adTop = 0;   // slider positions, twips
};

struct EditorContext {
    Dialogs* dialogs = nullptr;
    std::function<void(Pick, const QString& path)> showPicked;   // the dialog's movie or picture control
    std::function<void()> focusName;                             // focus to the name box
    std::function<void()> showPreview;                           // preview window shown and given the four paths
    std::function<void(bool on)> stripTimer;                     // the output window's step timer
    std::function<void(bool running)> playButton;                // "Stop" (running) or "Play"
    std::function<void(SliderKind, const QString& label)> label;
    // Relayouts after a geometry slider: the preview's end widths, the preview, the output window's strip.
    std::function<void()> previewSideWidth, previewSetHeight, outputSetHeight;
};

class CrawlerAdEditor {
public:
    CrawlerAdEditor(CrawlerRotation& rotation, EditorContext ctx);

    // A picker: the file dialog; a cancel changes nothing.
    void pick(Pick p);
    // "&Save": checks, the folder, the copies, adinfo.ini, the list again. False when nothing was saved.
    bool save(const NewAd& ad);
    // "Preview Ad".
    void preview();
    // "&Remove": asks, then deletes the selected ad's folder and reads the list again.
    void remove();
    // Play/Stop.
    void playStop();
    // The "Active" box clicked: the selected ad's Active flag, and the list again.
    void setActive(int value);
    // A slider moved to position: label, crawler value, relayouts, and the selected ad's adinfo.ini.
    void slider(SliderKind kind, int position);

    static QString pickerTitle(Pick p);
    static QString sliderKey(SliderKind k);

private:
    bool copyAd(const QString& folder, QString* error);
    CrawlerRotation& rot_;
    EditorContext ctx_;
};

} // namespace station::crawler
