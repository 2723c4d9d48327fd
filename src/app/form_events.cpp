#include "app/form_events.h"

#include "platform/media_player.h"

void FormEvents::media_poll() { m_media_player.poll(m_form.front_surface(), m_form.front_damage()); }
