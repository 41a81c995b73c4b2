#include "oberflaeche/fensterdialog.h"

#include "oberflaeche/anwendung.h"
#include "oberflaeche/fensterrahmen.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// A fixed dialog's own title bar on native Wayland: Qt's decoration there gives every window
// minimise and maximise buttons, whatever its flags. The title and the close button, as the
// window manager gives them on X11; pressed, the compositor moves the dialog.
class Titelleiste : public QWidget {
public:
    static constexpr int kHoehe = 30;

    explicit Titelleiste(TFensterDialog* dialog) : QWidget(dialog)
    {
        setObjectName(QStringLiteral("Titelleiste"));
        setGeometry(0, 0, dialog->width(), kHoehe);
        auto* schliessen = new QToolButton(this);
        schliessen->setObjectName(QStringLiteral("Titelschliessen"));
        schliessen->setAutoRaise(true);
        schliessen->setIconSize(QSize(16, 16));
        schliessen->setFocusPolicy(Qt::NoFocus);
        schliessen->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        schliessen->setGeometry(width() - kHoehe + 3, 3, kHoehe - 6, kHoehe - 6);
        // The same closing path as the title bar's close button elsewhere.
        connect(schliessen, &QToolButton::clicked, dialog, &QWidget::close);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(108));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, height() - 1, width(), height() - 1);
        p.setPen(palette().color(window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                 QPalette::WindowText));
        p.drawText(rect().adjusted(kHoehe, 0, -kHoehe, 0), Qt::AlignCenter, window()->windowTitle());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
};

} // namespace

QString FensterINIPfad(const QString& fensterdatei)
{
    const TAppEnvironment* env = GetAppEnvironment();
    return env->AppDataPath() + env->Get_MandantDirname(GetMandant()->MandantData.MandantNummer)
        + fensterdatei;
}

TFensterDialog::TFensterDialog(QString fensterdatei, QString section, Groesse groesse, QWidget* parent)
    : QDialog(parent)
    , m_datei(std::move(fensterdatei))
    , m_section(std::move(section))
    , m_groesse(groesse)
    , m_rahmenZiel(new kav::FensterRahmenZiel(this))
{
    if (m_groesse == Groesse::Fest)
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint);
    setSizeGripEnabled(m_groesse == Groesse::Veraenderbar);
}

TFensterDialog::~TFensterDialog() = default;

void TFensterDialog::FormCreate()
{
    if (!veraenderbar() && !kav::orteLesbar() && !m_titelleiste)
        titelleisteAnlegen();
    // A section that does not convert throws before m_fenster is set: the dialog keeps
    // its laid-out position and writes nothing at the end.
    auto fenster = std::make_unique<TINIWindowsObject>(FensterINIPfad(m_datei), m_section);
    rahmenSetzen(QPoint(fenster->Get_xpos(), fenster->Get_ypos()),
                 veraenderbar() ? QSize(fenster->Get_width(), fenster->Get_height()) : QSize(0, 0));
    m_fenster = std::move(fenster);
}

void TFensterDialog::FormDestroy()
{
    if (!m_fenster)
        return;
    // Where the user last saw the frame: by now the window manager may have unframed the
    // hidden window. A dialog not shown in this run writes back the place and size it read,
    // and so does a place that cannot be read (native Wayland).
    if (m_gezeigt) {
        const QRect gesehen = m_rahmenZiel->gesehen();
        if (kav::orteLesbar()) {
            m_fenster->Set_xpos(gesehen.x());
            m_fenster->Set_ypos(gesehen.y());
        }
        if (veraenderbar()) {
            m_fenster->Set_width(gesehen.width());
            m_fenster->Set_height(gesehen.height());
        }
    }
    if (!veraenderbar()) {
        m_fenster->Set_width(0);
        m_fenster->Set_height(0);
    }
    auto fenster = std::move(m_fenster);
    fenster->Write_Settings();
}

void TFensterDialog::titelleisteAnlegen()
{
    // The controls move down by the bar, the fixed size grows by it.
    for (QWidget* kind : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!kind->isWindow())
            kind->move(kind->pos() + QPoint(0, Titelleiste::kHoehe));
    const QSize groesse = size().grownBy(QMargins(0, Titelleiste::kHoehe, 0, 0));
    setFixedSize(groesse);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_titelleiste = new Titelleiste(this);
    connect(this, &QWidget::windowTitleChanged, m_titelleiste, qOverload<>(&QWidget::update));
}

void TFensterDialog::rahmenSetzen(QPoint ecke, QSize aussen)
{
    m_rahmenZiel->setzen(ecke, aussen);
}

void TFensterDialog::zeigen()
{
    show();
    raise();
    activateWindow();
}

void TFensterDialog::BTN_SchliessenClick()
{
    close();
}

void TFensterDialog::reject()
{
    close();
}

void TFensterDialog::setVisible(bool visible)
{
    // Where the user sees it, read while it is still on the screen: a window manager that
    // tells a client nothing of moving its frame (weston) leaves the toolkit an old place.
    if (!visible && isVisible())
        m_rahmenZiel->gesehen();
    if (visible)
        m_rahmenZiel->vorDemZeigen();
    QDialog::setVisible(visible);
}

void TFensterDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_gezeigt = true;
        if (m_fenster)
            m_fenster->Set_status(1);
        kav::geschuetzt([this] { FormShow(); });
    }
    QDialog::showEvent(event);
}

void TFensterDialog::closeEvent(QCloseEvent* event)
{
    try {
        FormClose();
    } catch (...) {
        event->ignore();
        kav::zeigeAktuellenFehler();
        return;
    }
    if (m_fenster)
        m_fenster->Set_status(0);
    // Not QDialog::closeEvent: it calls reject(), which here closes again; the close in
    // progress ignores that and the dialog would stay open. QDialog's own reject hides
    // it and ends a modal exec().
    QDialog::reject();
}
