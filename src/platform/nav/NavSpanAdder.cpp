/*
 * Merges one new span into a heightfield column, drawing spans from and returning them to the
 * heightfield's own free list. The new span is allocated before the column is touched, so running
 * out of memory leaves the column as it was. It then absorbs the spans it meets and is linked in
 * where they stood, which relies on and keeps the column's bottom-to-top order.
 */
#include "platform/nav/NavSpanAdder.h"

#include <algorithm>
#include <cstdlib>

#include "Recast.h"
#include "RecastAlloc.h"

namespace hw {

namespace {

// A new pool is threaded onto the free list when it runs low, as Recast does.
rcSpan* AllocSpan(rcHeightfield& hf) {
    if (!hf.freelist || !hf.freelist->next) {
        rcSpanPool* pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
        if (!pool) return nullptr;
        pool->next = hf.pools;
        hf.pools = pool;
        rcSpan* freelist = hf.freelist;
        // Walking backwards leaves the pool's first item at the head, with any span still free
        // behind its last.
        for (rcSpan* it = pool->items + RC_SPANS_PER_POOL; it != pool->items;) {
            --it;
            it->next = freelist;
            freelist = it;
        }
        hf.freelist = freelist;
    }
    rcSpan* span = hf.freelist;
    hf.freelist = span->next;
    return span;
}

void FreeSpan(rcHeightfield& hf, rcSpan* span) {
    span->next = hf.freelist;
    hf.freelist = span;
}

}  // namespace

bool NavSpanAdder::Add(rcHeightfield& hf, int x, int z, unsigned short smin, unsigned short smax,
                       unsigned char area, int flagMergeThreshold) {
    rcSpan* s = AllocSpan(hf);
    if (!s) return false;
    int bottom = smin, top = smax;
    unsigned char merged = area;
    rcSpan** column = &hf.spans[x + z * hf.width];
    rcSpan* prev = nullptr;
    rcSpan* cur = *column;
    while (cur && static_cast<int>(cur->smin) <= top) {
        if (static_cast<int>(cur->smax) < bottom) {
            prev = cur;
            cur = cur->next;
            continue;
        }
        // Touching or overlapping: the new span takes the old one in.
        const int curTop = static_cast<int>(cur->smax);
        bottom = std::min(bottom, static_cast<int>(cur->smin));
        top = std::max(top, curTop);
        // Compared with the merged top: at threshold 2, new 10..20 over old 5..19 differs by 1 and
        // takes the larger area; old 5..15 keeps the new one's.
        if (std::abs(top - curTop) <= flagMergeThreshold)
            merged = std::max(merged, static_cast<unsigned char>(cur->area));
        // Read before FreeSpan, which overwrites the link.
        rcSpan* next = cur->next;
        FreeSpan(hf, cur);
        (prev ? prev->next : *column) = next;
        cur = next;
    }
    s->smin = static_cast<unsigned int>(bottom);
    s->smax = static_cast<unsigned int>(top);
    s->area = merged;
    rcSpan*& link = prev ? prev->next : *column;
    s->next = link;
    link = s;
    return true;
}

}  // namespace hw
