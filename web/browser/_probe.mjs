import { openView, closeDenseBrowsers, startServer } from './support.mjs';
const server = await startServer();
const views = [[800,600],[801,601],[360,640],[1280,720],[412,915],[768,1024],[640,360]];
for (const dpr of [1,1.25,1.5,2,2.625,3]) for (const [width,height] of views) {
  const { context, page, errors } = await openView(server.url, { dpr, width, height });
  await page.waitForTimeout(30);
  const r = await page.evaluate(() => { const p = window.rgbPage; const c = document.getElementById('window-canvas'); const b = c.getBoundingClientRect();
     return { dpr: devicePixelRatio, layout: p.layout, zoom: p.zoom, canvas: [c.width, c.height], rect: [b.left*devicePixelRatio, b.top*devicePixelRatio, b.width*devicePixelRatio, b.height*devicePixelRatio].map(v=>+v.toFixed(3)), css: b.width.toFixed(1) }; });
  console.log(dpr, width, height, JSON.stringify(r), errors.join(';'));
  await context.close();
}
await closeDenseBrowsers(); await server.close();
