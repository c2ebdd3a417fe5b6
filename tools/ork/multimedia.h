// Whether the archive tool codes members in multimedia mode: where a sample of
// the member says it packs smaller (AUTO, the default), always, or never.
#pragma once

enum class MULTIMEDIA { AUTO, ALWAYS, NEVER };
