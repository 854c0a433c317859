#include "controls/Announcer.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#ifdef NURSE_HAVE_TTS
#include <QTextToSpeech>
#endif

namespace {

bool& voiceAllowed()
{
    static bool allowed = true;
    return allowed;
}

constexpr size_t MaxPending = 16; // a repeated reminder must not pile up without end
constexpr int FigureSize = 56;

// How long a sentence stays on show at least.
int holdMs(const QString& text)
{
    return std::max(2500, int(text.size()) * 80);
}

} // namespace

Announcer::Announcer(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(FigureSize + 12, 8, 10, 8);
    balloon_ = new QLabel(this);
    balloon_->setWordWrap(true);
    balloon_->setMinimumWidth(220);
    balloon_->setMaximumWidth(320);
    QFont f = balloon_->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setBold(true);
    balloon_->setFont(f);
    layout->addWidget(balloon_);

    hold_ = new QTimer(this);
    hold_->setSingleShot(true);
    // A sentence gives way to the next once it has been on show long enough
    // and the voice, if any, has finished it.
    connect(hold_, &QTimer::timeout, this, [this] {
#ifdef NURSE_HAVE_TTS
        if (voice_ && voice_->state() == QTextToSpeech::Speaking) {
            hold_->start(300);
            return;
        }
#endif
        speaking_ = false;
        next();
    });
    flash_ = new QTimer(this);
    flash_->setInterval(250);
    connect(flash_, &QTimer::timeout, this, [this] {
        highlighted_ = !highlighted_;
        update();
        if (--flashesLeft_ <= 0) {
            flash_->stop();
            highlighted_ = false;
            update();
        }
    });
    QWidget::hide();
}

Announcer::~Announcer() = default;

void Announcer::setVoiceAllowed(bool allowed)
{
    voiceAllowed() = allowed;
}

void Announcer::Load(const QString& characterId)
{
    characterId_ = characterId;
}

void Announcer::Unload()
{
    Stop();
    Hide();
    characterId_.clear();
}

void Announcer::Show()
{
    if (!isLoaded())
        return;
    adjustSize();
    placeNearParent();
    QWidget::show();
    raise();
}

void Announcer::Hide()
{
    QWidget::hide();
}

void Announcer::Stop()
{
    queue_.clear();
    hold_->stop();
    speaking_ = false;
#ifdef NURSE_HAVE_TTS
    if (voice_)
        voice_->stop();
#endif
    balloon_->clear();
}

void Announcer::setLanguageID(int languageId)
{
    languageId_ = languageId;
#ifdef NURSE_HAVE_TTS
    if (voice_ && languageId_ == 1033)
        voice_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
#endif
}

void Announcer::Play(const QString& animation)
{
    if (!isLoaded() || animation.isEmpty())
        return;
    flashesLeft_ = 8;
    flash_->start();
}

void Announcer::Speak(const QString& text)
{
    if (!isLoaded())
        return;
    if (queue_.size() >= MaxPending)
        queue_.pop_front();
    queue_.push_back(text);
    if (!speaking_)
        next();
}

QString Announcer::balloonText() const
{
    return balloon_->text();
}

QStringList Announcer::pending() const
{
    return QStringList(queue_.begin(), queue_.end());
}

bool Announcer::hasVoice() const
{
    return const_cast<Announcer*>(this)->voice() != nullptr;
}

QTextToSpeech* Announcer::voice()
{
#ifdef NURSE_HAVE_TTS
    if (!voiceTried_ && voiceAllowed()) {
        voiceTried_ = true;
        // Without an engine or a voice the balloon alone carries the message.
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            auto* tts = new QTextToSpeech(this);
            if (tts->state() == QTextToSpeech::Error || tts->availableVoices().isEmpty()) {
                delete tts;
            } else {
                voice_ = tts;
                if (languageId_ == 1033)
                    voice_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            }
        }
    }
    return voiceAllowed() ? voice_ : nullptr;
#else
    return nullptr;
#endif
}

void Announcer::next()
{
    if (queue_.empty())
        return; // the last sentence stays on show
    const QString text = queue_.front();
    queue_.pop_front();
    speaking_ = true;
    balloon_->setText(text);
    if (isVisible()) {
        adjustSize();
        placeNearParent();
    }
#ifdef NURSE_HAVE_TTS
    if (QTextToSpeech* tts = voice())
        tts->say(text);
#endif
    hold_->start(holdMs(text));
}

void Announcer::placeNearParent()
{
    QRect area;
    if (QWidget* owner = parentWidget())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (QScreen* screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    move(area.right() - width() - 24, area.bottom() - height() - 48);
}

void Announcer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isLoaded())
        emit DblClick(characterId_);
}

void Announcer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The balloon.
    const QRectF bubble = QRectF(rect()).adjusted(FigureSize + 4, 2, -2, -2);
    p.setPen(QPen(highlighted_ ? QColor(200, 30, 30) : QColor(60, 60, 60), highlighted_ ? 3 : 1.5));
    p.setBrush(QColor(255, 255, 225));
    p.drawRoundedRect(bubble, 10, 10);
    // The figure: a round face with a bell, the sign of a reminder.
    const QRectF face(4, (height() - FigureSize) / 2.0, FigureSize - 4, FigureSize - 4);
    p.setBrush(highlighted_ ? QColor(230, 90, 60) : QColor(60, 110, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(face);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Qt::white);
    const QPointF c = face.center();
    QPainterPath bell;
    bell.moveTo(c.x() - 12, c.y() + 8);
    bell.cubicTo(c.x() - 10, c.y() - 16, c.x() + 10, c.y() - 16, c.x() + 12, c.y() + 8);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(c.x(), c.y() + 11), 3, 3);
}
