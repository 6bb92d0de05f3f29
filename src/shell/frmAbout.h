#pragma once
// frmAbout: the About box. A window without title text, kept on top, with a picture, the About text and "Ok".
#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace station {

class FormExtender;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    frmAbout();
    ~frmAbout() override;
    void Form_Load();
    void btnLoadScorl_Click();

    QLabel* Picture1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* btnLoadScorl = nullptr;   // "Ok"
    std::unique_ptr<FormExtender> win;
};

} // namespace station
