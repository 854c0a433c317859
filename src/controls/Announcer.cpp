/*
 * Shows each queued sentence in a balloon beside a painted figure, and speaks it when a voice is
 * available. Speak adds a sentence to a bounded queue. next() puts the front sentence on show and
 * starts the hold timer. When the timer fires, it waits for the voice to finish and then calls
 * next() again. place() sizes the widget to the figure and balloon and pins it to the parent's
 * right end, or to the screen's bottom right; the event filter repeats this whenever the parent is
 * resized. Play starts a short flash, and the voice engine is created lazily by voice().
 */
#include "controls/Announcer.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#ifdef NURSE_HAVE_TTS
#include <QTextToSpeech>
#endif

namespace {

// One flag for the whole process, shared by every Announcer. voice() reads it on each call, so
// turning it off also hides a voice that already exists.
bool& voiceAllowed()
{
    static bool allowed = true;
    return allowed;
}

// When the queue is full, Speak drops the oldest waiting sentence, so a seventeenth sentence
// pushes out the first.
constexpr size_t MaxPending = 16; // a repeated reminder must not pile up without end
constexpr int FigureSize = 56;

// How long a sentence stays on show at least.
int holdMs(const QString& text)
{
    // 80 ms per character with a floor of 2.5 s: a 20-character sentence holds 2500 ms (1600 would
    // fall below the floor), and a 50-character one holds 4000 ms.
    return std::max(2500, int(text.size()) * 80);
}

} // namespace

// Without a parent, these flags make it a frameless, always-on-top tool window that never takes
// the focus; with a parent it is a plain child widget.
Announcer::Announcer(QWidget* parent)
    : QWidget(parent, parent ? Qt::WindowFlags()
                             : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QHBoxLayout(this);
    // The left margin keeps the layout clear of the figure that paintEvent draws; place()
    // recomputes it from the actual figure size.
    layout->setContentsMargins(FigureSize + 12, 4, 6, 4);
    layout->setSpacing(2);
    balloon_ = new QLabel(this);
    balloon_->setObjectName(QStringLiteral("lblBalloon"));
    balloon_->setWordWrap(true);
    QFont f = balloon_->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    f.setBold(true);
    balloon_->setFont(f);
    layout->addWidget(balloon_);
    cmdDismiss = new QToolButton(this);
    cmdDismiss->setObjectName(QStringLiteral("cmdDismiss"));
    cmdDismiss->setText(QStringLiteral("\u00D7"));
    cmdDismiss->setToolTip(tr("Dismiss"));
    cmdDismiss->setAutoRaise(true);
    cmdDismiss->setFocusPolicy(Qt::NoFocus);
    cmdDismiss->setFixedSize(18, 18);
    layout->addWidget(cmdDismiss, 0, Qt::AlignTop);
    connect(cmdDismiss, &QToolButton::clicked, this, &Announcer::Dismiss);
    if (parent)
        parent->installEventFilter(this); // follows the strip's size

    hold_ = new QTimer(this);
    hold_->setSingleShot(true);
    // A sentence gives way to the next once it has been on show long enough
    // and the voice, if any, has finished it.
    connect(hold_, &QTimer::timeout, this, [this] {
#ifdef NURSE_HAVE_TTS
        // While the voice is still speaking, it checks again every 300 ms instead of cutting the
        // sentence off.
        if (voice_ && voice_->state() == QTextToSpeech::Speaking) {
            hold_->start(300);
            return;
        }
#endif
        // Cleared before next(), so that with an empty queue a later Speak starts its sentence at
        // once.
        speaking_ = false;
        next();
    });
    flash_ = new QTimer(this);
    flash_->setInterval(250);
    connect(flash_, &QTimer::timeout, this, [this] {
        highlighted_ = !highlighted_;
        update();
        // Eight toggles at 250 ms make two seconds of flashing, ending unhighlighted.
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
    // Clearing the identifier afterwards makes isLoaded() false, so later calls do nothing until
    // the next Load.
    Stop();
    Hide();
    characterId_.clear();
}

void Announcer::Show()
{
    if (!isLoaded())
        return;
    place();
    QWidget::show();
    raise();
}

void Announcer::Dismiss()
{
    Stop();
    balloon_->hide();
    cmdDismiss->hide();
    if (!isHidden())
        place();
}

bool Announcer::balloonShown() const
{
    return !balloon_->isHidden();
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
    // Only the text is cleared; whether the balloon is shown is left to Dismiss and next().
    balloon_->clear();
}

void Announcer::setLanguageID(int languageId)
{
    languageId_ = languageId;
#ifdef NURSE_HAVE_TTS
    // Only 1033 changes the locale; any other id leaves the voice's locale as it was.
    if (voice_ && languageId_ == 1033)
        voice_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
#endif
}

void Announcer::Play(const QString& animation)
{
    if (!isLoaded() || animation.isEmpty())
        return;
    // The animation name only has to be non-empty; any name restarts the same eight-toggle flash.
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
    // While a sentence is on show, the hold timer's timeout picks up the new one.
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
    // voice() may create the engine on first use, hence the cast away from const.
    return const_cast<Announcer*>(this)->voice() != nullptr;
}

QTextToSpeech* Announcer::voice()
{
#ifdef NURSE_HAVE_TTS
    // The attempt is made once per Announcer, but only while voice is allowed; a call made while
    // it is disallowed leaves the attempt for later.
    if (!voiceTried_ && voiceAllowed()) {
        voiceTried_ = true;
        // Without an engine or a voice the balloon alone carries the message.
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            auto* tts = new QTextToSpeech(this);
            // An engine in the Error state, or one with no voices, is deleted and voice_ stays
            // null.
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
    balloon_->show();
    cmdDismiss->show();
    if (!isHidden())
        place();
#ifdef NURSE_HAVE_TTS
    if (QTextToSpeech* tts = voice())
        tts->say(text);
#endif
    hold_->start(holdMs(text));
}

int Announcer::figureSize() const
{
    // Follows the widget's height, kept within 16..56: a height of 40 gives 36.
    return std::max(16, std::min(FigureSize, height() - 4));
}

void Announcer::place()
{
    QWidget* owner = parentWidget();
    // Capped at the owner's height: a 30-pixel toolbar gives tallest 30 and figure 26, while a
    // taller owner gives 64 and 56.
    const int tallest = owner ? std::min(owner->height(), FigureSize + 8) : FigureSize + 8;
    const int figure = std::min(FigureSize, tallest - 4);
    layout()->setContentsMargins(figure + 12, 4, 6, 4);
    QSize wanted(figure + 8, tallest); // the figure alone once the balloon is dismissed
    if (balloonShown()) {
        // One line where there is room for it, else as few as fit.
        const int line = QFontMetrics(balloon_->font()).horizontalAdvance(balloon_->text()) + 4;
        // The width of one line of text, kept within 160..420; wider text wraps inside 420 and
        // heightForWidth gives the height.
        const int textWidth = std::clamp(line, 160, 420);
        balloon_->setFixedWidth(textWidth);
        // For example, figure 56, text 200 and an 18-pixel button give 56+12+200+2+18+6 = 294
        // pixels.
        wanted = QSize(figure + 12 + textWidth + 2 + cmdDismiss->width() + 6,
                       std::max(balloon_->heightForWidth(textWidth) + 8, figure + 4));
    }
    resize(owner ? std::min(wanted.width(), owner->width()) : wanted.width(), std::min(wanted.height(), tallest));
    if (owner) {
        // Sits 4 px from the owner's right edge, centred vertically.
        move(owner->width() - width() - 4, (owner->height() - height()) / 2);
        return;
    }
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width() - 24, area.bottom() - height() - 48);
    }
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    // Only while shown, because Show() places the widget anyway.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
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
    const int figure = figureSize();
    // The balloon.
    if (balloonShown()) {
        const QRectF bubble = QRectF(rect()).adjusted(figure + 4, 2, -2, -2);
        p.setPen(QPen(highlighted_ ? QColor(200, 30, 30) : QColor(60, 60, 60), highlighted_ ? 3 : 1.5));
        p.setBrush(QColor(255, 255, 225));
        p.drawRoundedRect(bubble, 10, 10);
    }
    // The figure: a round face with a bell, the sign of a reminder.
    const QRectF face(4, (height() - figure) / 2.0, figure - 4, figure - 4);
    p.setBrush(highlighted_ ? QColor(230, 90, 60) : QColor(60, 110, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(face);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Qt::white);
    const QPointF c = face.center();
    // At full size the face is FigureSize-4 wide, so k is 1; a smaller face shrinks the bell in
    // proportion.
    const qreal k = face.width() / (FigureSize - 4); // the bell scales with the face
    QPainterPath bell;
    bell.moveTo(c.x() - 12 * k, c.y() + 8 * k);
    bell.cubicTo(c.x() - 10 * k, c.y() - 16 * k, c.x() + 10 * k, c.y() - 16 * k, c.x() + 12 * k, c.y() + 8 * k);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(c.x(), c.y() + 11 * k), 3 * k, 3 * k);
}
