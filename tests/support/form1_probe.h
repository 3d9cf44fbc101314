#pragma once

#include "ui/window/form1.h"

#include <QPushButton>

// What tests reach inside the main window: its controls, named as on the design, and the parts
// it owns. The window hands none of them out itself.
class Form1Probe
{
public:
    explicit Form1Probe(Form1& form)
        : m_form(form)
    { }

    QGroupBox* Frame1() const { return ui().frame1; }
    QWidget* Layer() const { return ui().layer; }
    TrafficChart* MyChart() const { return ui().myChart; }
    QLabel* Label1() const { return ui().label1; }
    QGroupBox* Frame2() const { return ui().frame2; }
    // The four settings fields.
    QLineEdit* PropTB(FieldIndex index) const { return ui().propTB.at(size_t(index)); }
    // The read-only caption beside a settings field.
    QLineEdit* FieldCaption(FieldIndex index) const { return ui().captions.at(size_t(index)); }
    QCheckBox* UsingLANChk() const { return ui().usingLANChk; }
    QCheckBox* ProxyChk() const { return ui().proxyChk; }
    QCheckBox* AutoStartChk() const { return ui().autoStartChk; }
    QCheckBox* AutoUnloadChk() const { return ui().autoUnloadChk; }
    QCheckBox* Do3DChartChk() const { return ui().do3DChartChk; }
    QGroupBox* Frame3() const { return ui().frame3; }
    QPushButton* Btn(ButtonIndex index) const { return ui().buttons.at(size_t(index)); }
    ClickableImage* Image1() const { return ui().image1; }
    ClickableImage* Image2() const { return ui().image2; }
    QLabel* StatusDisplay() const { return ui().statusDisplay; }

    WindowTicker& Ticker() const { return m_form.m_ticker; }
    TrafficQuery& Query() const { return *m_form.m_query; }
    DesktopPresence& Desktop() const { return *m_form.m_desktop; }
    TrafficMonitor& Monitor() const { return *m_form.m_monitor; }
    WindowPassword& Password() const { return *m_form.m_password; }

private:
    const Form1::Controls& ui() const { return m_form.m_ui; }

    Form1& m_form;
};

inline Form1Probe Probe(Form1& form)
{
    return Form1Probe(form);
}
