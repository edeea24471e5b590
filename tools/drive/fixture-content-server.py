#!/usr/bin/env python3
"""A content server and a showcase service on 127.0.0.1 with Chinese community
texts, for looking at Panel Dojo, the video page and the player-id import: two
verified builds whose Chinese title and info run long, one build of everyone's,
videos whose Chinese descriptions take two lines, and the test fixture's
showcase reply for every player id but 800000404, which it lacks. It answers the requests the application
sends as the real services do (lists with pages, the version, an upload) and serves a
picture of the repository as every video's cover. With "long" after the port,
the community texts are runs without a break: a web address of a hundred
characters and a thousand letters in one word, as titles, authors, descriptions
and infos.

    tools/drive/fixture-content-server.py PORT [long] &
    build/tools/drive/drive tools/drive/scripts/community-text.drive http://127.0.0.1:PORT FOLDER LOCALE W H
"""
import json
import os
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COVER = os.path.join(ROOT, "images", "Icon_Goblet_of_Eonothem.png")
SHOWCASE = os.path.join(ROOT, "tests", "fixtures", "showcase", "reply-1.json")


def build_text(character, weapon, set_a, set_b):
    return json.dumps({"character": character, "level": 90, "Constellation": 1, "weapon": weapon, "weaponref": 1,
                       "artifactAselect": set_a, "artifactBselect": set_b}, ensure_ascii=False)


BUILDS = [
    {"id": 3, "attributes": {"character": "ganyu", "buildinfo": build_text("ganyu", "amos", "blizzard", "blizzard"),
                             "verified": True, "official": True, "CNtitle": "甘雨 融化 直骨写",
                             "CNinfo": "官方推荐：阿莫斯之弓，四件冰风迷途的勇士。直射与骨写的字形按简体中文显示；"
                                       "第二段说明文字较长，会在信息框里换行并可以滚动查看。"}},
    {"id": 2, "attributes": {"character": "yelan", "buildinfo": build_text("yelan", "aqua", "tenacity", "heartofdepth"),
                             "verified": True, "official": False, "CNtitle": "夜兰 直伤配置",
                             "CNinfo": "若水，两件千岩牢固，两件沉沦之心。"}},
    {"id": 1, "attributes": {"character": "hutao", "buildinfo": build_text("hutao", "homa", "witch", "witch"),
                             "verified": False, "official": False, "CNtitle": None, "CNinfo": None}},
]


def video(i, title, description):
    return {"id": i, "attributes": {"title": title, "user": "玩家%d" % i, "videolink": "https://video.example/%d" % i,
                                    "videoimagelink": "/cover.png", "dbuildlink": "https://build.example/%d" % i,
                                    "description": description}}


VIDEOS = [
    video(2, "夜兰 配队讲解", "夜兰的配队与手法讲解：元素爆发期间的协同攻击如何安排，"
                         "以及若水与终末嗟叹之诗的取舍，两行说明文字的行距要清楚。"),
    video(1, "甘雨 融化 一分钟", "阿莫斯之弓与四件冰风迷途的勇士，蓄力瞄准射击的融化伤害。"),
]


ADDRESS = "https://www.example-video-site.com/video/BV1xx411c7mD?spm_id_from=333.999.0.0&vd_source=0123456789abcdef"
RUN = "A" * 1000
NEW_ID = 57  # of an uploaded build


def long_texts():
    """The builds and videos with every community text an unbroken run, and an
    uploaded build's id as long as an id can be."""
    global NEW_ID
    NEW_ID = 2 ** 63 - 1
    for b, (title, info) in zip(BUILDS, [(ADDRESS, ADDRESS + " " + RUN), (RUN, "B" * 1000), (None, None)]):
        b["attributes"].update(CNtitle=title, CNinfo=info)
    for v, (title, user, description) in zip(VIDEOS, [(ADDRESS, RUN, ADDRESS), (RUN, ADDRESS, RUN)]):
        v["attributes"].update(title=title, user=user, description=description)


class Handler(BaseHTTPRequestHandler):
    def send_json(self, value):
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def page(self, items, query):
        size = max(1, int(query.get("pagination[pageSize]", ["24"])[0]))
        number = max(1, int(query.get("pagination[page]", ["1"])[0]))
        shown = items[(number - 1) * size:number * size]
        count = max(1, (len(items) + size - 1) // size)
        self.send_json({"data": shown, "meta": {"pagination": {"page": number, "pageSize": size,
                                                               "pageCount": count, "total": len(items)}}})

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/api/version":
            return self.send_json({"data": {"id": 1, "attributes": {"version": "1.5"}}, "meta": {}})
        if url.path == "/api/dbuilds":
            items = BUILDS
            if query.get("filters[verified][$eq]") == ["true"]:
                items = [b for b in items if b["attributes"]["verified"]]
            character = query.get("filters[character][$eq]")
            if character:
                items = [b for b in items if b["attributes"]["character"] == character[0]]
            return self.page(items, query)
        if url.path == "/api/d-videos":
            base = "http://%s:%d" % self.server.server_address
            items = [dict(v, attributes=dict(v["attributes"], videoimagelink=base + "/cover.png")) for v in VIDEOS]
            return self.page(items, query)
        if url.path == "/cover.png":
            return self.send_file(COVER, "image/png")
        if url.path.startswith("/u/") and url.path.endswith("/__data.json") and "800000404" not in url.path:
            return self.send_file(SHOWCASE, "application/json; charset=utf-8")
        self.send_error(404)

    def do_POST(self):
        # An upload: taken, and answered with the new record's id.
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if urllib.parse.urlsplit(self.path).path != "/api/dbuilds/":
            return self.send_error(404)
        self.send_json({"data": {"id": NEW_ID, "attributes": {}}, "meta": {}})

    def send_file(self, path, kind):
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    if sys.argv[2:3] == ["long"]:
        long_texts()
    ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
